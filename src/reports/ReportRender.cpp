#include "reports/ReportRender.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <span>
#include <sstream>

#include "reports/CairoSupport.h"
#include "reports/ReportFonts.h"
#include "ui/Html.h"

namespace kesu::reports {

using detail::CairoPtr;
using detail::CheckStatus;
using detail::SurfacePtr;

namespace {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TReportError("Cannot read the file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes,
                    std::ios::openmode mode = std::ios::binary | std::ios::trunc) {
  std::ofstream out(file, mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw TReportError("Cannot write the file " + file.string());
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += kDigits[(n >> 6) & 63];
    out += kDigits[n & 63];
  }
  if (i < bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Numbers in CSS and PDF text: points with two decimals at most, the point
// as separator whatever the locale.
std::string Pt(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text(buffer);
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
    const bool point = text.back() == '.';
    text.pop_back();
    if (point) break;
  }
  return text;
}

std::string PdfLiteral(std::string_view text) {
  std::string out = "(";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 32 || u > 126) {
      out += '?';
    } else {
      out += c;
    }
  }
  return out + ")";
}

void DrawPicture(cairo_t* cr, const TComponent& item) {
  const SurfacePtr image(cairo_image_surface_create_from_png(item.File.c_str()));
  CheckStatus(cairo_surface_status(image.get()), "Cannot read the picture " + item.File);
  const int w = cairo_image_surface_get_width(image.get());
  const int h = cairo_image_surface_get_height(image.get());
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, item.Left, item.Top, item.Width, item.Height);
  cairo_clip(cr);
  cairo_translate(cr, item.Left, item.Top);
  cairo_scale(cr, item.Width / w, item.Height / h);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The code's drawing inside its rectangle, with the context restored after.
void DrawDrawing(cairo_t* cr, const TComponent& item) {
  cairo_save(cr);
  cairo_rectangle(cr, item.Left, item.Top, item.Width, item.Height);
  cairo_clip(cr);
  item.Draw(cr, item.Left, item.Top, item.Width, item.Height);
  cairo_restore(cr);
  CheckStatus(cairo_status(cr), "Cannot draw " + item.Name);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A drawing as an SVG document of the rectangle's size (for the HTML page).
std::string DrawingAsSvg(const TComponent& item) {
  std::string svg;
  {
    const SurfacePtr surface(
        cairo_svg_surface_create_for_stream(AppendToString, &svg, item.Width, item.Height));
    CheckStatus(cairo_surface_status(surface.get()), "Cannot create a picture of " + item.Name);
    const CairoPtr cr(cairo_create(surface.get()));
    item.Draw(cr.get(), 0, 0, item.Width, item.Height);
    CheckStatus(cairo_status(cr.get()), "Cannot draw " + item.Name);
    cairo_surface_finish(surface.get());
    CheckStatus(cairo_surface_status(surface.get()), "Cannot finish the picture of " + item.Name);
  }
  return svg;
}

// A text box of the HTML page is at least one line high, as the PDF always
// shows the first line of a text; the line height is the page style's.
constexpr double kHtmlLineHeight = 1.15;

// A context that lays texts out as the PDF renderer does, writing nothing.
class TTextMeasure {
 public:
  TTextMeasure()
      : surface_(cairo_pdf_surface_create_for_stream(nullptr, nullptr, 612, 792)),
        cr_(cairo_create(surface_.get())) {
    CheckStatus(cairo_status(cr_.get()), "Cannot lay out the report texts");
  }
  cairo_t* Context() const { return cr_.get(); }

 private:
  SurfacePtr surface_;
  CairoPtr cr_;
};

}  // namespace

TPageLayout LayOutPage(const TReportPage& page, const std::filesystem::path& filesFolder) {
  TPageLayout layout;
  layout.Title = page.FullName();
  layout.Width = page.Width();
  layout.Height = page.Height();
  const TTextMeasure measure;
  for (const TComponent& component : page.Components()) {
    if (!component.Visible) continue;
    TComponent item = component;
    switch (item.Kind) {
      case TComponentKind::Field:
        item.Text = page.Param(item.Parameter);
        [[fallthrough]];
      case TComponentKind::Text:
      case TComponentKind::Caption:
        RequireFont(item.Font.Name, item.Font.Bold);
        item.Font.Name = MappedFontFamily(item.Font.Name);
        if (item.Text.empty()) continue;
        // A text longer than its box is cut there, so it never runs over
        // what lies below it.
        item.Text =
            detail::FitTextInBox(measure.Context(), item.Text, item.Font.Name, item.Font.Size,
                                 item.Font.Bold, item.Width, item.Height, item.Alignment);
        break;
      case TComponentKind::Picture: {
        const std::filesystem::path file = filesFolder / item.File;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
          throw TReportError("The picture " + item.File + " of the report page " + page.FullName() +
                             " is missing from " + filesFolder.string());
        }
        item.File = file.string();
        break;
      }
      case TComponentKind::Drawing:
        if (!item.Draw) {
          throw TReportError("The drawing " + item.Name + " of the report page " + page.FullName() +
                             " has nothing to draw");
        }
        break;
      case TComponentKind::Line:
      case TComponentKind::Frame:
        break;
    }
    layout.Items.push_back(std::move(item));
  }
  return layout;
}

void WritePdf(const TPageLayout& layout, const std::filesystem::path& file) {
  WritePdf(std::span<const TPageLayout>(&layout, 1), file);
}

void WritePdf(std::span<const TPageLayout> pages, const std::filesystem::path& file) {
  if (pages.empty()) throw TReportError("A report has no page to write");
  const TPageLayout& first = pages.front();
  {
    const SurfacePtr surface(cairo_pdf_surface_create(file.c_str(), first.Width, first.Height));
    CheckStatus(cairo_surface_status(surface.get()), "Cannot create the PDF file " + file.string());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, first.Title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                   std::string(kPdfCreator).c_str());
    const CairoPtr cr(cairo_create(surface.get()));
    for (const TPageLayout& layout : pages) {
      cairo_pdf_surface_set_size(surface.get(), layout.Width, layout.Height);
      for (const TComponent& item : layout.Items) {
        switch (item.Kind) {
          case TComponentKind::Text:
          case TComponentKind::Field:
          case TComponentKind::Caption: {
            const auto text =
                detail::MakeTextLayout(cr.get(), item.Text, item.Font.Name, item.Font.Size,
                                       item.Font.Bold, item.Width, item.Alignment);
            detail::ShowLayout(cr.get(), text.get(), item.Left, item.Top);
            break;
          }
          case TComponentKind::Picture:
            DrawPicture(cr.get(), item);
            break;
          case TComponentKind::Drawing:
            DrawDrawing(cr.get(), item);
            break;
          case TComponentKind::Line:
          case TComponentKind::Frame:
            cairo_save(cr.get());
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
            cairo_set_line_width(cr.get(), item.LineWidth);
            if (item.Kind == TComponentKind::Line) {
              cairo_move_to(cr.get(), item.Left, item.Top);
              cairo_line_to(cr.get(), item.Left + item.Width, item.Top + item.Height);
            } else {
              cairo_rectangle(cr.get(), item.Left, item.Top, item.Width, item.Height);
            }
            cairo_stroke(cr.get());
            cairo_restore(cr.get());
            break;
        }
      }
      cairo_show_page(cr.get());
      CheckStatus(cairo_status(cr.get()), "Cannot draw the report page " + layout.Title);
    }
    cairo_surface_finish(surface.get());
    CheckStatus(cairo_surface_status(surface.get()), "Cannot write the PDF file " + file.string());
  }
  SetPdfDocumentInfo(file, first.Title);
}

void SetPdfDocumentInfo(const std::filesystem::path& file, std::string_view title) {
  const std::string pdf = ReadWholeFile(file);
  const std::size_t trailerAt = pdf.rfind("trailer");
  const std::size_t startxrefAt = pdf.rfind("startxref");
  if (trailerAt == std::string::npos || startxrefAt == std::string::npos) {
    throw TReportError("The PDF file " + file.string() + " has no trailer");
  }
  const std::string trailer = pdf.substr(trailerAt, startxrefAt - trailerAt);
  const std::string tail = pdf.substr(startxrefAt);
  std::smatch size, root, previous;
  if (!std::regex_search(trailer, size, std::regex(R"(/Size\s+(\d+))")) ||
      !std::regex_search(trailer, root, std::regex(R"(/Root\s+(\d+\s+\d+\s+R))")) ||
      !std::regex_search(tail, previous, std::regex(R"(startxref\s+(\d+))"))) {
    throw TReportError("The PDF file " + file.string() + " has an unexpected trailer");
  }
  const long long object = std::stoll(size[1].str());
  std::string update = "\n";
  const std::size_t objectAt = pdf.size() + update.size();
  update += std::to_string(object) + " 0 obj\n<< /Title " + PdfLiteral(title) + " /Creator " +
            PdfLiteral(kPdfCreator) + " /Producer " + PdfLiteral(kPdfProducer) + " >>\nendobj\n";
  const std::size_t xrefAt = pdf.size() + update.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectAt);
  update += "xref\n" + std::to_string(object) + " 1\n" + entry;
  update += "trailer\n<< /Size " + std::to_string(object + 1) + " /Root " + root[1].str() +
            " /Info " + std::to_string(object) + " 0 R /Prev " + previous[1].str() +
            " >>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
  WriteWholeFile(file, update, std::ios::binary | std::ios::app);
}

std::string HtmlFirstPageName(std::string_view outputFileName) {
  std::string out;
  std::size_t i = 0;
  while (i < outputFileName.size()) {
    if (i + 4 <= outputFileName.size() &&
        g_ascii_strncasecmp(outputFileName.data() + i, ".htm", 4) == 0) {
      out += "1";
      out.append(outputFileName.substr(i, 4));
      i += 4;
    } else {
      out += outputFileName[i++];
    }
  }
  return out;
}

namespace {

// One page of an HTML report: a box of the page's size holding its
// components at their places.
std::string HtmlPage(const TPageLayout& layout) {
  std::string html = "<div class=\"page\" style=\"width:" + Pt(layout.Width) +
                     "pt;height:" + Pt(layout.Height) + "pt\">\n";
  std::string lines;
  for (const TComponent& item : layout.Items) {
    const std::string box = "left:" + Pt(item.Left) + "pt;top:" + Pt(item.Top) +
                            "pt;width:" + Pt(item.Width) + "pt;height:" + Pt(item.Height) + "pt";
    switch (item.Kind) {
      case TComponentKind::Text:
      case TComponentKind::Field:
      case TComponentKind::Caption: {
        const char* align = item.Alignment == TAlignment::Center  ? "center"
                            : item.Alignment == TAlignment::Right ? "right"
                                                                  : "left";
        // The text is cut to its box already; should the browser's font
        // still run longer, the box hides the rest.
        const double height = std::max(item.Height, kHtmlLineHeight * item.Font.Size);
        html += "<div class=\"t\" style=\"left:" + Pt(item.Left) + "pt;top:" + Pt(item.Top) +
                "pt;width:" + Pt(item.Width) + "pt;height:" + Pt(height) + "pt;font-family:'" +
                ui::HtmlEscape(item.Font.Name) + "',sans-serif;font-size:" + Pt(item.Font.Size) +
                "pt;font-weight:" + (item.Font.Bold ? "bold" : "normal") + ";text-align:" + align +
                "\">" + ui::HtmlEscape(item.Text) + "</div>\n";
        break;
      }
      case TComponentKind::Picture:
        html += "<img alt=\"\" style=\"" + box + "\" src=\"data:image/png;base64," +
                Base64(ReadWholeFile(item.File)) + "\">\n";
        break;
      case TComponentKind::Drawing:
        html += "<img alt=\"\" style=\"" + box + "\" src=\"data:image/svg+xml;base64," +
                Base64(DrawingAsSvg(item)) + "\">\n";
        break;
      case TComponentKind::Frame:
        html +=
            "<div style=\"" + box + ";border:" + Pt(item.LineWidth) + "pt solid #000\"></div>\n";
        break;
      case TComponentKind::Line:
        lines += "<line x1=\"" + Pt(item.Left) + "\" y1=\"" + Pt(item.Top) + "\" x2=\"" +
                 Pt(item.Left + item.Width) + "\" y2=\"" + Pt(item.Top + item.Height) +
                 "\" stroke=\"#000\" stroke-width=\"" + Pt(item.LineWidth) + "\"/>\n";
        break;
    }
  }
  if (!lines.empty()) {
    html += "<svg style=\"left:0;top:0;width:" + Pt(layout.Width) +
            "pt;height:" + Pt(layout.Height) + "pt\" viewBox=\"0 0 " + Pt(layout.Width) + " " +
            Pt(layout.Height) + "\">\n" + lines + "</svg>\n";
  }
  return html + "</div>\n";
}

}  // namespace

void WriteHtmlPage(const TPageLayout& layout, const std::filesystem::path& file) {
  WriteHtmlPage(std::span<const TPageLayout>(&layout, 1), file);
}

void WriteHtmlPage(std::span<const TPageLayout> pages, const std::filesystem::path& file) {
  if (pages.empty()) throw TReportError("A report has no page to write");
  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     ui::HtmlEscape(pages.front().Title) +
                     "</title>\n<style>\n"
                     "body{margin:0;background:#fff}\n"
                     ".page{position:relative;overflow:hidden;margin:0 auto}\n"
                     ".page>*{position:absolute;box-sizing:border-box;margin:0}\n"
                     ".t{white-space:pre-wrap;line-height:" +
                     Pt(kHtmlLineHeight) +
                     ";color:#000;overflow:hidden}\n"
                     "</style>\n</head>\n<body>\n";
  for (const TPageLayout& layout : pages) html += HtmlPage(layout);
  html += "</body>\n</html>\n";
  WriteWholeFile(file, html);
}

}  // namespace kesu::reports
