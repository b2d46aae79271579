/*
 * Lays a channel sheet out into pages and paints it onto any paged device, or turns it into PDF
 * bytes or a PDF file. SheetLayout measures every table's columns with the device's fonts and
 * resolution and fits them to the paint area. It then walks the header and the tables from top to
 * bottom, recording text, shades and rules per page, and starts a new page when a block would
 * reach the footer. PaintSheet replays each recorded page and adds the footer last, once the page
 * count is known. SheetPdf and WriteSheetPdf run the same painting on a PDF writer in memory.
 */
#include "platform/sheet_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "core/files/file_io.h"

namespace rv38 {

namespace {

// UseSheetMargins applies this on all four sides, in millimetres; the layout works only inside
// what the margins leave.
constexpr double kMarginMm = 15.0;
// PDF exports are laid out at this resolution; a printer brings its own.
constexpr int kPdfResolution = 300;

// Sizes in points.
constexpr double kTitlePt = 15.0;
constexpr double kTextPt = 8.5;
constexpr double kTableTitlePt = 10.0;
constexpr double kFooterPt = 7.5;
constexpr double kCellPadXPt = 3.0;
constexpr double kCellPadYPt = 1.0;
constexpr double kTableGapPt = 10.0;
constexpr double kRulePt = 0.4;
// For example, 8.5 pt text gets a pitch of 11.05 pt, about 46 px at 300 dpi.
constexpr double kLeading = 1.3;  // line pitch / type size
// Up to this many body rows must fit below a table's title and heading on the current page, or the
// table starts on a new page.
constexpr std::size_t kRowsKeptWithTitle = 3;

const QColor kHeadingShade(218, 218, 218);
const QColor kRowShade(243, 243, 243);
const QColor kRuleColor(150, 150, 150);

// Each style has its own font, stored in fonts_ at the enum's position.
enum class Style { Title, Text, Bold, TableTitle, Footer };

// One thing to paint, in device pixels relative to the page's paint area.
struct Op {
    // Text uses text, style and flags; Shade uses color; Rule uses only the top edge of rect,
    // whose height is zero.
    enum Kind { Text, Shade, Rule } kind;
    QRectF rect;
    QString text = {};
    Style style = Style::Text;
    int flags = 0;
    QColor color = {};
};
using Page = std::vector<Op>;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Lays the sheet out into pages of paint operations; nothing is painted yet, so the number
// of pages is known before the first footer is written.
class SheetLayout {
public:
    // The fonts are made first because bodyBottom_ is worked out from a line height. The column
    // widths are settled before any table is laid out.
    SheetLayout(const ChannelSheet& sheet, QPaintDevice& device, QSizeF area) : device_(device), area_(area) {
        for (Style s : {Style::Title, Style::Text, Style::Bold, Style::TableTitle, Style::Footer}) {
            fonts_[index(s)] = makeFont(s);
        }
        // The body ends one footer line plus 12 pt above the bottom of the area, which leaves room
        // for the footer and its rule.
        bodyBottom_ = area_.height() - lineHeight(Style::Footer) - pt(12);
        // Tables with the same columns (the groups' channel tables) share their widths, so
        // the columns line up from one table to the next.
        std::map<std::vector<std::string>, std::vector<double>> natural;
        // For each list of headers, every column takes the widest natural width over all tables
        // with those headers; widths grows to the longest column count.
        for (const SheetTable& table : sheet.tables) {
            std::vector<double>& widths = natural[table.headers];
            const std::vector<double> own = naturalWidths(table);
            widths.resize(own.size(), 0.0);
            for (std::size_t c = 0; c < own.size(); ++c) widths[c] = std::max(widths[c], own[c]);
        }
        // Fitting runs once per header list, after all its tables are measured, so every table
        // sharing that list gets the same widths.
        for (auto& [headers, widths] : natural) widths = fitted(widths);
        // Every operation is pushed onto pages_.back(), so the first page must exist before the
        // header is added.
        pages_.emplace_back();
        addHeader(sheet);
        // The lookup always finds its entry, because the map was filled from these same tables.
        for (const SheetTable& table : sheet.tables) addTable(table, natural.at(table.headers), sheet.language);
    }

    const std::vector<Page>& pages() const { return pages_; }
    const QFont& font(Style s) const { return fonts_[index(s)]; }
    // Points are 1/72 inch: at 300 dpi, 10 pt is about 41.7 px.
    double pt(double points) const { return points * device_.logicalDpiY() / 72.0; }
    // A line is as high as the type size and its leading say, so where the pages break
    // does not depend on which sans-serif font the system has.
    double lineHeight(Style s) const {
        // The larger of the font's own height and its size times kLeading wins, so a font whose
        // metrics are taller still gets its full height.
        return std::max(QFontMetricsF(font(s), &device_).height(), pt(font(s).pointSizeF() * kLeading));
    }

private:
    static std::size_t index(Style s) { return static_cast<std::size_t>(s); }

    QFont makeFont(Style s) const {
        QFont f;
        // Without shaping there are no ligatures: "Off" stays three letters in the PDF text.
        f.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
        f.setFamily("Sans Serif");
        switch (s) {
            case Style::Title: f.setPointSizeF(kTitlePt); break;
            case Style::Text:
            case Style::Bold: f.setPointSizeF(kTextPt); break;
            case Style::TableTitle: f.setPointSizeF(kTableTitlePt); break;
            case Style::Footer: f.setPointSizeF(kFooterPt); break;
        }
        f.setBold(s == Style::Title || s == Style::Bold || s == Style::TableTitle);
        return f;
    }

    double textWidth(Style s, const std::string& text) const {
        return QFontMetricsF(font(s), &device_).horizontalAdvance(qs(text));
    }
    // Counts the wrapped lines by dividing the box height by the font's line spacing and rounding,
    // then multiplies by lineHeight, so wrapped text keeps the pitch of single lines. A width
    // below 1 is raised to 1, and a result under one line counts as one.
    double wrappedHeight(Style s, const std::string& text, double width) const {
        const QFontMetricsF metrics(font(s), &device_);
        const QRectF box(0, 0, std::max(width, 1.0), 1e6);
        const double height = metrics.boundingRect(box, Qt::TextWordWrap, qs(text)).height();
        const long lines = std::max(1L, std::lround(height / metrics.lineSpacing()));
        return static_cast<double>(lines) * lineHeight(s);
    }

    void text(QRectF rect, const std::string& t, Style s, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        // Word wrap is always added, whatever flags the caller passes.
        pages_.back().push_back({Op::Text, rect, qs(t), s, flags | Qt::TextWordWrap});
    }
    void shade(QRectF rect, QColor color) { pages_.back().push_back({Op::Shade, rect, {}, Style::Text, 0, color}); }
    void rule(double y) { pages_.back().push_back({Op::Rule, QRectF(0, y, area_.width(), 0)}); }

    // With y_ back at 0, the keep-with-title check and the row-break test in addTable both see an
    // empty page.
    void newPage() {
        pages_.emplace_back();
        y_ = 0;
    }

    // Adds the title, then the header fields on one line joined by six spaces and wrapped to the
    // page width, then a rule and a table gap.
    void addHeader(const ChannelSheet& sheet) {
        const double titleHeight = lineHeight(Style::Title);
        text(QRectF(0, y_, area_.width(), titleHeight), sheet.title, Style::Title);
        y_ += titleHeight + pt(3);
        std::string fields;
        for (const SheetField& f : sheet.header) {
            fields += (fields.empty() ? "" : "      ") + f.label + ": " + f.value;
        }
        const double fieldsHeight = wrappedHeight(Style::Text, fields, area_.width());
        text(QRectF(0, y_, area_.width(), fieldsHeight), fields, Style::Text);
        y_ += fieldsHeight + pt(4);
        rule(y_);
        y_ += pt(kTableGapPt);
    }

    // Each column as wide as its widest text.
    std::vector<double> naturalWidths(const SheetTable& table) const {
        // The padding on both sides of a cell is added to its text width.
        const double pad = 2 * pt(kCellPadXPt);
        std::vector<double> natural;
        // Headings are measured in bold and cells in plain text. A row shorter than the headings
        // adds nothing to the columns it lacks, and cells past the last heading are not measured.
        for (std::size_t c = 0; c < table.headers.size(); ++c) {
            double w = textWidth(Style::Bold, table.headers[c]);
            for (const auto& row : table.rows) {
                if (c < row.size()) w = std::max(w, textWidth(Style::Text, row[c]));
            }
            natural.push_back(w + pad);
        }
        return natural;
    }

    // The last column takes what is left over. When the columns do not fit, the narrow ones
    // keep their width and the wide ones share the rest and wrap their texts.
    std::vector<double> fitted(const std::vector<double>& natural) const {
        const std::size_t n = natural.size();
        std::vector<double> widths = natural;
        double total = 0;
        for (double w : natural) total += w;
        // An empty heading list has no last column to widen.
        if (n == 0) return widths;
        // When everything fits, the last column takes the surplus, so rules and shades span the
        // full width either way.
        if (total <= area_.width()) {
            widths.back() += area_.width() - total;
            return widths;
        }
        // Example: area 1000 px, natural widths 100, 200 and 900. The first pass's share is 333.3,
        // so the first two columns keep their widths and leave 700. The next pass's share is 700;
        // the third column still exceeds it, so it gets 700 and its text wraps. Each pass uses the
        // share worked out at its start.
        std::vector<bool> open(n, true);
        double remaining = area_.width();
        std::size_t openCount = n;
        for (bool settled = false; !settled && openCount > 0;) {
            settled = true;
            const double share = remaining / static_cast<double>(openCount);
            for (std::size_t c = 0; c < n; ++c) {
                if (open[c] && natural[c] <= share) {
                    open[c] = false;
                    remaining -= natural[c];
                    --openCount;
                    settled = false;
                }
            }
        }
        for (std::size_t c = 0; c < n; ++c) {
            // The columns still open split what the settled ones left in equal parts.
            if (open[c]) widths[c] = remaining / static_cast<double>(openCount);
        }
        return widths;
    }

    // The tallest cell sets the height, never less than one line, plus vertical padding above and
    // below.
    double rowHeight(const std::vector<std::string>& cells, const std::vector<double>& widths, Style s) const {
        double h = lineHeight(s);
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            h = std::max(h, wrappedHeight(s, cells[c], widths[c] - 2 * pt(kCellPadXPt)));
        }
        return h + 2 * pt(kCellPadYPt);
    }

    // Cells beyond the known widths are dropped. Each text box is inset by the padding, while x
    // moves on by the full column width, and a rule closes the row.
    void addRow(const std::vector<std::string>& cells, const std::vector<double>& widths, double height, Style s) {
        double x = 0;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            const QRectF cell(x + pt(kCellPadXPt), y_ + pt(kCellPadYPt), widths[c] - 2 * pt(kCellPadXPt),
                              height - 2 * pt(kCellPadYPt));
            text(cell, cells[c], s);
            x += widths[c];
        }
        y_ += height;
        rule(y_);
    }

    void addTitleAndHeading(const std::string& title, const SheetTable& table, const std::vector<double>& widths,
                            double headingHeight) {
        const double titleHeight = lineHeight(Style::TableTitle);
        text(QRectF(0, y_, area_.width(), titleHeight), title, Style::TableTitle);
        y_ += titleHeight + pt(2);
        // The heading's shade spans the full width, under the bold heading row.
        shade(QRectF(0, y_, area_.width(), headingHeight), kHeadingShade);
        addRow(table.headers, widths, headingHeight, Style::Bold);
    }

    void addTable(const SheetTable& table, const std::vector<double>& widths, int language) {
        const double headingHeight = rowHeight(table.headers, widths, Style::Bold);
        std::vector<double> heights;
        for (const auto& row : table.rows) heights.push_back(rowHeight(row, widths, Style::Text));
        // top is the height of the title, its gap and the heading, which is also y_ right after
        // them on a fresh page.
        const double top = lineHeight(Style::TableTitle) + pt(2) + headingHeight;

        // A title is never left at the foot of a page without its heading and a few rows.
        double first = 0;
        for (std::size_t r = 0; r < heights.size() && r < kRowsKeptWithTitle; ++r) first += heights[r];
        // The y_ > 0 test keeps a table that already starts at the top of a page from leaving that
        // page empty.
        if (y_ > 0 && y_ + top + first > bodyBottom_) newPage();
        addTitleAndHeading(table.title, table, widths, headingHeight);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            // A row taller than a whole page is painted where it starts rather than never.
            if (y_ + heights[r] > bodyBottom_ && y_ > top) {
                newPage();
                addTitleAndHeading(SheetContinuedTitle(table.title, language), table, widths, headingHeight);
            }
            // Odd indexes are shaded: the second row, the fourth, and so on.
            if (r % 2 == 1) shade(QRectF(0, y_, area_.width(), heights[r]), kRowShade);
            addRow(table.rows[r], widths, heights[r], Style::Text);
        }
        // This gap may pass bodyBottom_; the next table's keep check then starts a new page.
        y_ += pt(kTableGapPt);
    }

    QPaintDevice& device_;
    QSizeF area_;
    std::array<QFont, 5> fonts_;
    double bodyBottom_ = 0;
    // Distance from the top of the current page's area to where the next block goes, in device
    // pixels.
    double y_ = 0;
    std::vector<Page> pages_;
};

// Runs on each page after its body, so it can show the total page count. A rule 2 pt above the
// footer line sets it off from the body.
void paintFooter(QPainter& painter, const SheetLayout& layout, const ChannelSheet& sheet, QSizeF area, int page,
                 int pages) {
    const double height = layout.lineHeight(Style::Footer);
    const QRectF box(0, area.height() - height, area.width(), height);
    painter.setPen(QPen(kRuleColor, layout.pt(kRulePt)));
    painter.drawLine(QPointF(0, box.top() - layout.pt(2)), QPointF(area.width(), box.top() - layout.pt(2)));
    std::string left = sheet.title;
    for (const SheetField& f : sheet.header) left += " · " + f.value;
    const QString pageText = qs(SheetPageText(sheet.language, page, pages));
    painter.setPen(Qt::black);
    painter.setFont(layout.font(Style::Footer));
    // A long file name gives way in its middle, so the page number always stands clear.
    const QFontMetricsF metrics(painter.font(), painter.device());
    // The left text gets the width minus the page text and a 12 pt gap.
    const double room = box.width() - metrics.horizontalAdvance(pageText) - layout.pt(12);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(qs(left), Qt::ElideMiddle, room));
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, pageText);
}

}  // namespace

void UseSheetMargins(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

int PaintSheet(const ChannelSheet& sheet, QPagedPaintDevice& device) {
    // The painter's origin is the top left corner of the area inside the margins.
    const QSizeF area = device.pageLayout().paintRectPixels(device.logicalDpiY()).size();
    QPainter painter;
    // An empty paint area, or a painter that cannot start, gives 0 pages, which SheetPdf reports
    // as no document.
    if (area.isEmpty() || !painter.begin(&device)) return 0;
    const SheetLayout layout(sheet, device, area);
    const int pages = static_cast<int>(layout.pages().size());
    for (int p = 0; p < pages; ++p) {
        // The first page is the device's current one; each later page is requested before it is
        // painted.
        if (p > 0) device.newPage();
        const Page& page = layout.pages()[static_cast<std::size_t>(p)];
        // Shading first, so no shaded row covers the rule above it.
        for (const Op& op : page) {
            if (op.kind == Op::Shade) painter.fillRect(op.rect, op.color);
        }
        for (const Op& op : page) {
            if (op.kind == Op::Rule) {
                painter.setPen(QPen(kRuleColor, layout.pt(kRulePt)));
                painter.drawLine(op.rect.topLeft(), op.rect.topRight());
            } else if (op.kind == Op::Text) {
                painter.setPen(Qt::black);
                painter.setFont(layout.font(op.style));
                painter.drawText(op.rect, op.flags, op.text);
            }
        }
        // Page numbers shown in the footer count from 1.
        paintFooter(painter, layout, sheet, area, p + 1, pages);
    }
    painter.end();
    return pages;
}

QPageSize DefaultSheetPageSize() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

std::optional<QByteArray> SheetPdf(const ChannelSheet& sheet, const QPageSize& pageSize) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(pageSize);
        UseSheetMargins(writer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(QString::fromStdString(sheet.title));
        writer.setCreator("RV38");
        // A page count of zero means nothing was painted, so the caller gets no bytes rather than
        // an empty document.
        if (PaintSheet(sheet, writer) == 0) return std::nullopt;
    }
    return pdf;
}

bool WriteSheetPdf(const ChannelSheet& sheet, const std::filesystem::path& path, const QPageSize& pageSize,
                   FileFailure* failure) {
    const auto pdf = SheetPdf(sheet, pageSize);
    if (!pdf) {
        // Only the layout failure is described here; the same pointer is passed on to
        // WriteFilesAtomically for write failures.
        if (failure) *failure = {path, "the sheet could not be laid out on the page"};
        return false;
    }
    // The PDF's bytes go in as one file write, as a span over the byte array.
    const FileWrite file{
        path, std::span(reinterpret_cast<const uint8_t*>(pdf->constData()), static_cast<std::size_t>(pdf->size()))};
    return WriteFilesAtomically(std::span(&file, 1), failure);
}

}  // namespace rv38
