#pragma once

#include "ReportModel.h"

#include <QString>
#include <vector>

namespace rmnra {

// One drawing operation on a page, in centimetres from the paper's top-left corner.
// Texts are final: fields, counts and page numbers are filled in and the font size is the
// one that makes the text fit its box.
struct DrawOp {
    ReportItem::Kind kind = ReportItem::Kind::Text;
    RectCm box;
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    Frame frame;
    bool wrap = false;
    double penWidth = 0.02;
};

// Which part of the layout a band is, so that a writer can keep the report's structure.
enum class BandRole {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    GroupFooter,
    Detail,
    ListHeader,
    ListRow,
    ListFooter,
    Summary,
    PageFooter
};

// One band of the layout as drawn: its items with texts left empty, `left` measured from the
// paper's edge and `top` from the band's top.
struct BandShape {
    BandRole role = BandRole::Detail;
    double height = 0;
    std::vector<DrawOp> items;
};

// A band placed on a page: its items are the page's ops [firstOp, firstOp + items.size()).
struct PlacedBand {
    int shape = 0; // index into RenderedReport::shapes
    double top = 0;
    size_t firstOp = 0;
};

struct RenderedPage {
    std::vector<DrawOp> ops;
    std::vector<PlacedBand> bands; // in the order placed
};

// A laid-out report: what the preview, the printer, PDF and HTML all draw.
struct RenderedReport {
    std::string name;
    double pageWidth = 21.0;
    double pageHeight = 29.7;
    bool landscape = false;
    double marginLeft = 1, marginTop = 1, marginRight = 1, marginBottom = 1;
    std::vector<BandShape> shapes;
    std::vector<RenderedPage> pages;
};

// Inner padding between a text box and its text, cm.
inline constexpr double kTextPadding = 0.1;

} // namespace rmnra
