/*
 * Draws through GdiPaintContext into a bitmap in memory and judges the pixels. Canvas owns the
 * device context, the bitmap and the font, and its Paint whitens the bitmap, runs one drawing and
 * returns a copy of the result. The drawing tests then compare such copies with each other or look
 * for ink outside a rectangle, so they need no stored pictures. The last test asks for system
 * colours and uses no canvas.
 */
#include "platform/win32/gdi_paint_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/system_colors.h"
#include "platform/win32/gdi_font.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 20;
// The cell leaves 10 columns free on its left and 30 on its right, where text that spills over
// would show.
constexpr platform::Rect kCell{10, 0, 90, kHeight};

// What a GdiPaintContext draws on a white bitmap, read back pixel by pixel.
class Canvas {
 public:
  Canvas() {
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32-bit pixels need no padding between rows.
    // Pixel (x, y) is therefore at y * kWidth + x: (3, 2) is at 2 * 120 + 3 = 243.
    info.bmiHeader = {sizeof info.bmiHeader, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_dc = CreateCompatibleDC(nullptr);
    // The memory behind m_bits belongs to the bitmap and goes away with it.
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_previous = SelectObject(m_dc, m_bitmap);
    // A font with Chinese glyphs, as the dialogs' is.
    m_font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                         NONANTIALIASED_QUALITY, 0, L"Arial");
  }
  ~Canvas() {
    // A bitmap cannot be deleted while a device context has it selected, so the earlier one goes
    // back in first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteObject(m_font);
    DeleteDC(m_dc);
  }

  // The pixels after `draw` has painted on the white canvas through a fresh context.
  template <typename Draw>
  std::vector<DWORD> Paint(TextEncoding encoding, Draw draw) {
    platform::GdiPaintContext paint(m_dc, encoding);
    // The bitmap is shared by all calls, so this wipes what the last drawing left.
    paint.FillRect({0, 0, kWidth, kHeight}, {255, 255, 255});
    paint.SelectFont(platform::MakeFont(m_font));
    paint.SetTextColor({0, 0, 0});
    draw(paint);
    // GDI may hold drawing calls back in a batch. They must be carried out before the memory is
    // read directly.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(m_bits);
    // A copy, so that a later Paint does not change a result the test still holds.
    return std::vector<DWORD>(pixels, pixels + kWidth * kHeight);
  }

  std::vector<DWORD> Text(const char* text, uint32_t format,
                          TextEncoding encoding = TextEncoding::kUtf8) {
    return Paint(encoding,
                 [&](platform::PaintContext& paint) { paint.DrawText(text, kCell, format); });
  }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_previous;
  HFONT m_font;
  void* m_bits = nullptr;
};

bool InkOutside(const std::vector<DWORD>& pixels, const platform::Rect& area) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The right and bottom edges lie outside, so kCell covers columns 10 to 89.
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      // Only the three colour bytes count, as the top byte of a 32-bit pixel is no part of the
      // colour.
      if (!inside && (pixels[y * kWidth + x] & 0xFFFFFF) != 0xFFFFFF) return true;
    }
  }
  return false;
}

bool HasInk(const std::vector<DWORD>& pixels) {
  // No pixel lies inside an empty rectangle, so ink anywhere on the canvas counts.
  return InkOutside(pixels, {0, 0, 0, 0});
}

TEST(PaintContextTest, ATextTooWideEndsInAnEllipsisInsideItsRectangle) {
  Canvas canvas;
  const char* const wide = "WWWWWWWWWWWWWWWWWWWW";
  const auto ellipsis = canvas.Text(wide, platform::kDrawTextEndEllipsis);
  const auto clipped = canvas.Text(wide, platform::kDrawTextClip);
  EXPECT_TRUE(HasInk(ellipsis));
  EXPECT_FALSE(InkOutside(ellipsis, kCell));
  EXPECT_FALSE(InkOutside(clipped, kCell));
  // If the ellipsis were missing, both drawings would be cut off alike.
  EXPECT_TRUE(ellipsis != clipped);
  // A text that fits is drawn the same either way.
  EXPECT_TRUE(canvas.Text("Wi", platform::kDrawTextEndEllipsis) ==
              canvas.Text("Wi", platform::kDrawTextClip));
}

TEST(PaintContextTest, TextInTheFilesEncodingDrawsAsItsCharacters) {
  Canvas canvas;
  // The same two characters come in three encodings, so equal pixels show that each was decoded as
  // its own encoding.
  const auto fromGbk =
      canvas.Text("\xD6\xD0\xCE\xC4", platform::kDrawTextClip, TextEncoding::kGb18030);
  // Two blank drawings would be equal too, so ink is checked first.
  EXPECT_TRUE(HasInk(fromGbk));
  EXPECT_TRUE(fromGbk == canvas.Text("\xE4\xB8\xAD\xE6\x96\x87", platform::kDrawTextClip));
  const auto fromBig5 =
      canvas.Text("\xA4\xA4\xA4\xE5", platform::kDrawTextClip, TextEncoding::kBig5);
  EXPECT_TRUE(fromBig5 == fromGbk);
}

// A character that the font and its fallbacks lack shows as the same box as one that no font
// has, a code of the private use area.
TEST(PaintContextTest, ChineseHasGlyphsOfItsOwnInTheDialogsFont) {
  Canvas canvas;
  const auto missing = canvas.Text("\xEE\x80\x80", platform::kDrawTextClip);  // U+E000
  const auto zhong = canvas.Text("\xE4\xB8\xAD", platform::kDrawTextClip);
  const auto wen = canvas.Text("\xE6\x96\x87", platform::kDrawTextClip);
  EXPECT_TRUE(HasInk(zhong));
  EXPECT_TRUE(zhong != missing);
  EXPECT_TRUE(wen != missing);
  // Without this, one substitute glyph for both characters could pass the checks above.
  EXPECT_TRUE(zhong != wen);
}

TEST(PaintContextTest, TextOutAndTheExtentAgreeOnWhereTheLineEnds) {
  Canvas canvas;
  platform::Size extent{};
  const auto drawn = canvas.Paint(TextEncoding::kUtf8, [&](platform::PaintContext& paint) {
    // The extent is measured in the same context that draws, so both use the same font.
    extent = paint.GetTextExtent("Link", 4);
    paint.TextOut({0, 0}, "Link", 4);
    paint.DrawLine({0, extent.height - 1}, {extent.width, extent.height - 1}, {{0, 0, 255}, 1});
  });
  EXPECT_GT(extent.width, 0);
  EXPECT_GT(extent.height, 0);
  EXPECT_TRUE(HasInk(drawn));
  EXPECT_FALSE(InkOutside(drawn, {0, 0, extent.width, extent.height}));
  // The underline runs along the line's last row.
  EXPECT_EQ(drawn[(extent.height - 1) * kWidth + extent.width / 2] & 0xFFFFFF, 0x0000FFu);
  // An empty line is still a line high.
  canvas.Paint(TextEncoding::kUtf8, [&](platform::PaintContext& paint) {
    EXPECT_EQ(paint.GetTextExtent("", 0).height, extent.height);
  });
}

TEST(SystemColorsTest, WinesOwnSchemeIsTheOrdinaryLightOne) {
  // This holds only while the system runs with its default light colours.
  EXPECT_TRUE(platform::HasDefaultLightColors());
  EXPECT_EQ(platform::GetSystemColor(platform::SystemColor::kWindow),
            (platform::Color{255, 255, 255}));
}

}  // namespace
