#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

// Colour schemes a desktop may give, as its palette.
inline QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
  palette.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
  palette.setColor(QPalette::Text, QColor(0xdd, 0xdd, 0xdd));
  palette.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
  palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
  palette.setColor(QPalette::ToolTipBase, QColor(0x24, 0x24, 0x24));
  palette.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
  return palette;
}

// A high-contrast scheme: the dialog as `background` as its list, with `text` on both.
inline QPalette HighContrastPalette(QColor background, QColor text, QColor highlight,
                                    QColor highlightedText) {
  QPalette palette(background);
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    palette.setColor(role, background);
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, highlightedText);
  return palette;
}

inline QPalette HighContrastLightPalette() {
  return HighContrastPalette(QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00),
                             QColor(0x60, 0x00, 0x60), QColor(0xff, 0xff, 0xff));
}

// The desktop's palette and font size for as long as it lives, as the desktop's settings give
// them to a program that starts; the toolkit's own come back after it.
class DesktopLook {
 public:
  DesktopLook(const QPalette& palette, double fontPoints)
      : m_palette(QApplication::palette()), m_font(QApplication::font()) {
    QApplication::setPalette(palette);
    QFont font = m_font;
    font.setPointSizeF(fontPoints);
    QApplication::setFont(font);
  }
  ~DesktopLook() {
    QApplication::setPalette(m_palette);
    QApplication::setFont(m_font);
  }
  DesktopLook(const DesktopLook&) = delete;
  DesktopLook& operator=(const DesktopLook&) = delete;

 private:
  QPalette m_palette;
  QFont m_font;
};
