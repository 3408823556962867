/*
 * Groups the shown rows of a mark into summaries, one per pair of x position and split category,
 * and gives each summary the mark's statistic. group() first asks splitVariableOf for the split
 * column, then walks the rows of x (else y, else the split column) and collects each row's y value
 * into its summary. centreOf and slotOf then place a summary along x, sharing a category's band
 * among the clusters. includeSummaries runs group() ahead of drawing so that the scales already
 * hold every summary, or the running stack tops.
 */
#include "render/marks/Groups.h"

#include <map>

namespace plotaid::render {

// The cluster variable of the x dimension comes first and returns before `domain` is touched.
// Without one, the split child is used; without that, an aesthetic whose variable is a categorical
// column other than x's variable is used.
std::string splitVariableOf(const Plot& plot, const Element* mark, std::string* domain) {
    const Element* dim0 = plot.dims[0].dimension;
    if (hasAttr(dim0, "clusterVariable"))
        return attr(dim0, "clusterVariable");
    const Element* split = child(mark, "split");
    const std::string xVariable = attr(child(mark, "x"), "variable");
    if (split == nullptr)
        for (const char* kind : {"color", "styleBy", "dash", "shape"})
            for (const Element* a : children(mark, kind)) {
                const Column* c = plot.data.variable(attr(a, "variable"));
                if (c && c->categorical && attr(a, "variable") != xVariable) {
                    split = a;
                    break;
                }
            }
    if (domain && split)
        *domain = attr(split, "domain");
    return attr(split, "variable");
}

int methodOf(const Element* mark, int fallback) {
    const Element* s = child(mark, "summaryStatistic");
    // The method attribute is read as a number and truncated to int; a mark without a
    // summaryStatistic child keeps `fallback`.
    return s ? static_cast<int>(number(s, "method", fallback)) : fallback;
}

// A continuous x gets a fixed width of 0.02. With clustering, the band is divided among the splits
// and each split is offset from the centre: band 0.3 with 3 splits gives width 0.1, and split 0
// moves by (0 - 1) * 0.1 = -0.1.
double centreOf(const Plot& plot, const Grouping& g, const Summary& s, double* band) {
    const Scale& sx = plot.dims[0];
    double centre = sx.categorical ? sx.atCategory(s.xIndex) : sx.at(s.x);
    double width = sx.categorical ? sx.band() : 0.02;
    if (hasAttr(sx.dimension, "clusterVariable") && g.split != nullptr) {
        width /= static_cast<double>(g.splits);
        centre += (static_cast<double>(s.splitIndex) - (static_cast<double>(g.splits) - 1) / 2.0) * width;
    }
    if (band)
        *band = width;
    return centre;
}

std::size_t rowsIn(const Grouping& g) {
    std::size_t n = 0;
    for (const Summary& s : g.summaries)
        n += s.rows.size();
    return n;
}

bool stacked(const Element* mark) {
    // The position modifier may be given either as the code "3" or as the name "stack".
    return attr(mark, "positionModifier") == "3" || attr(mark, "positionModifier") == "stack";
}

void includeSummaries(Plot& plot, const Element* mark) {
    const Grouping g = group(plot, mark);
    const bool stack = stacked(mark);
    // Running top per x category: summaries of 2 and then 3 in one category include 2 and then 5
    // in y.
    std::map<std::size_t, double> tops;
    for (const Summary& s : g.summaries) {
        plot.dims[1].include(stack ? tops[s.xIndex] += s.y : s.y);
        // A categorical x keeps its own categories; only a continuous x widens to the summary's x.
        if (!plot.dims[0].categorical)
            plot.dims[0].include(s.x);
    }
}

Grouping group(const Plot& plot, const Element* mark) {
    Grouping g;
    const Column* x = plot.columnOf(mark, "x");
    const Column* y = plot.columnOf(mark, "y");
    // Without a y column, the summaryStatistic's variable supplies the values.
    if (y == nullptr) {
        const Element* s = child(mark, "summaryStatistic");
        y = s ? plot.data.variable(attr(s, "variable")) : nullptr;
    }
    std::string splitDomain;
    const std::string splitVariable = splitVariableOf(plot, mark, &splitDomain);
    g.split = plot.data.variable(splitVariable);
    if (g.split) {
        g.splitCategories = plot.data.categories(splitVariable, splitDomain);
        g.splits = std::max<std::size_t>(1, g.splitCategories.size());
    }
    // Rows are walked by the first column present among x, y and split; with none of them, the
    // grouping stays empty.
    const Column* rowsOf = x ? x : y ? y : g.split;
    if (rowsOf == nullptr)
        return g;
    // The default statistic depends on whether a y column exists.
    const int method = methodOf(mark, y ? 2 : 1);
    const Scale& sx = plot.dims[0];
    std::map<std::pair<double, std::size_t>, std::size_t> at;
    std::size_t shown = 0;
    // `shown` counts every visible row, including those dropped below for an unknown category or
    // NaN x; it is the total handed to the statistic.
    for (std::size_t row = 0; row < rowsOf->text.size(); ++row) {
        if (!plot.rowShown(row))
            continue;
        ++shown;
        double key = 0;
        std::size_t xIndex = 0;
        // A categorical x keys by category index and drops rows whose text is not a category. A
        // continuous x keys by value and drops NaN. Without x, every row keys as 0 and falls into
        // one x group.
        if (x && sx.categorical) {
            const int i = sx.indexOf(x->text[row]);
            if (i < 0)
                continue;
            xIndex = static_cast<std::size_t>(i);
            key = i;
        } else if (x) {
            key = x->values[row];
            if (std::isnan(key))
                continue;
        }
        std::size_t splitIndex = 0;
        if (g.split) {
            int i = -1;
            // A row whose text matches none of the split categories is dropped.
            for (std::size_t c = 0; c < g.splitCategories.size(); ++c)
                if (row < g.split->text.size() && g.splitCategories[c] == g.split->text[row])
                    i = static_cast<int>(c);
            if (i < 0)
                continue;
            splitIndex = static_cast<std::size_t>(i);
        }
        // Maps (x key, split index) to a position in `summaries`. emplace leaves an existing entry
        // alone, so summaries appear in the order of their first row.
        auto [it, fresh] = at.emplace(std::make_pair(key, splitIndex), g.summaries.size());
        if (fresh) {
            Summary s;
            s.xIndex = xIndex;
            s.x = x && !sx.categorical ? key : NAN;
            s.splitIndex = splitIndex;
            s.firstRow = row;
            g.summaries.push_back(s);
        }
        // Without y, or past the end of y, a row contributes 1, so the statistic works on counts.
        g.summaries[it->second].values.push_back(y && row < y->values.size() ? y->values[row] : 1);
        g.summaries[it->second].rows.push_back(row);
    }
    // Runs only after all rows are in, because each statistic needs its group's full value list
    // and the shown total.
    for (Summary& s : g.summaries)
        s.y = statistic(method, s.values, static_cast<double>(shown));
    return g;
}

// Same placement as centreOf. The extra splits > 1 test changes nothing, since one split would
// divide by 1 and offset by 0.
Slot slotOf(const Plot& plot, const Grouping& g, const Summary& s) {
    const Scale& sx = plot.dims[0];
    Slot slot{sx.categorical ? sx.atCategory(s.xIndex) : sx.at(s.x), sx.categorical ? sx.band() : 0.02};
    if (hasAttr(sx.dimension, "clusterVariable") && g.split != nullptr && g.splits > 1) {
        slot.band /= static_cast<double>(g.splits);
        slot.centre +=
            (static_cast<double>(s.splitIndex) - static_cast<double>(g.splits - 1) / 2.0) * slot.band;
    }
    return slot;
}

} // namespace plotaid::render
