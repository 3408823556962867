// Bars: simple, clustered (the x dimension's cluster variable) and stacked (position modifier 3).
#include "render/marks/Groups.h"
#include "render/marks/Labels.h"

#include <map>

namespace plotaid::render {
namespace {

// The slot width and offset are computed here as in centreOf. Summaries with a non-finite
// statistic draw no bar and no labels.
void draw(Plot& plot, const Element* mark) {
    const Grouping g = group(plot, mark);
    const Scale& sx = plot.dims[0];
    const Scale& sy = plot.dims[1];
    const bool clustered = hasAttr(sx.dimension, "clusterVariable") && g.split != nullptr;
    const bool stack = stacked(mark);
    // Top reached so far per x category index, so each stacked bar starts where the one before it
    // ended.
    std::map<std::size_t, double> base;
    for (const Summary& s : g.summaries) {
        if (!std::isfinite(s.y))
            continue;
        const Style style = plot.rowStyle(mark, s.firstRow);
        // Bar width is a percentage of the band, defaulting to 0.6. For example, band 0.3 gives
        // half = 0.3 * 0.6 / 2 = 0.09.
        const double width = style.width && style.width->percent ? style.width->value / 100 : 0.6;
        double centre = sx.categorical ? sx.atCategory(s.xIndex) : sx.at(s.x);
        double band = sx.categorical ? sx.band() : 0.02;
        if (clustered) {
            band /= static_cast<double>(g.splits);
            centre += (static_cast<double>(s.splitIndex) - (g.splits - 1) / 2.0) * band;
        }
        const double half = band * width / 2;
        double from = 0, to = s.y;
        if (stack) {
            from = base[s.xIndex];
            to = base[s.xIndex] += s.y;
        }
        const Point a = plot.at(centre - half, sy.at(from));
        const Point b = plot.at(centre + half, sy.at(to));
        // min and fabs keep the rectangle's size positive whichever way the plot maps y.
        plot.canvas.rect(
            Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, style);
        // Labels run from the bar's base to its top and count percentages against the rows of all
        // summaries.
        drawLabels(plot, mark, s.rows, rowsIn(g), plot.at(centre, sy.at(from)), plot.at(centre, sy.at(to)));
    }
}

const MarkRegistrar registrar({"interval", includeSummaries, draw});

} // namespace
} // namespace plotaid::render
