/*
 * Has a window paint its client area into an off-screen 32-bit bitmap and copies the pixels into a
 * vector. All GDI work happens in the constructor, so later lookups answer from that one moment's
 * picture, whatever the window does next.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "platform/paint_context.h"
#include "platform/win32/windows_api.h"

// The client area of a window as the window paints it, read back pixel by pixel.
class WindowBitmap {
 public:
  explicit WindowBitmap(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    m_width = client.right;
    m_height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    PrintWindow(window, dc, PW_CLIENTONLY);
    // GDI may batch drawing calls; flushing completes them before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    // The copy must come before DeleteObject, which frees the memory behind bits.
    m_pixels.assign(pixels, pixels + static_cast<size_t>(m_width) * m_height);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }

  platform::Color At(int x, int y) const {
    const DWORD pixel = m_pixels.at(static_cast<size_t>(y) * m_width + x);
    // A pixel is laid out as 0x00RRGGBB, so 0x00FF8000 gives 255, 128, 0.
    return platform::Color{static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                           static_cast<uint8_t>(pixel)};
  }

  // Whether some pixel of `area` has `color`.
  bool Holds(const RECT& area, platform::Color color) const {
    // The area is clipped to the bitmap, right and bottom excluded; one wholly outside it yields
    // false.
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, m_height); ++y) {
      for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, m_width); ++x) {
        if (At(x, y) == color) return true;
      }
    }
    return false;
  }

 private:
  int m_width;
  int m_height;
  std::vector<DWORD> m_pixels;
};
