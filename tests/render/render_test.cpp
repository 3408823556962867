// The renderer as a user sees it: pixels of sample charts before and after their templates, and
// the files each format writes.
#include "render/Pixels.h"

#include <plotaid/ChartRenderer.h>

#include "support/ToolRunner.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// These sixteen sample names are passed to drawn and sampleChart. The template test renders each
// one five times: plain, then with each of the four templates.
const char* const kSamples[] = {"area",
                                "bar-3d",
                                "boxplot",
                                "clustered-bar",
                                "container-lines",
                                "dual-y-axis",
                                "error-bars",
                                "histogram",
                                "line-series",
                                "panels",
                                "pie",
                                "population-pyramid",
                                "scatter",
                                "scatterplot-matrix",
                                "simple-bar",
                                "stacked-bar"};
const char* const kTemplates[] = {"corporate", "monochrome", "presentation", "bar-tidy"};

const Rgb kBlue = hex(0x3E58AC), kGreen = hex(0x2EB848), kSand = hex(0xD3CE97), kBrand = hex(0x1F4E79);

// The simple bar chart's graph frame at 640x480: 12%..80% across, 12%..85% down.
constexpr int kGraphX0 = 77, kGraphX1 = 512, kGraphY0 = 58, kGraphY1 = 408;

std::string hidingTemplate(const std::string& instruction) {
    return R"(<template xmlns="http://plotaid.org/grxml">)" + instruction + "</template>";
}

// The graph bounds follow from the frame percentages at 640x480. For example, 12% of 640 is 76.8,
// rounded to 77, and 85% of 480 is exactly 408.
TEST(Render, MonochromeLeavesNoColourInsideTheGraph) {
    for (const char* chart : {"simple-bar", "clustered-bar", "stacked-bar", "area"}) {
        SCOPED_TRACE(chart);
        const Image before(drawn(chart));
        const Image after(drawn(chart, {"monochrome"}));
        auto coloured = [](const Rgb& p) { return p.saturated(); };
        // The plain chart must have more than 1000 saturated pixels inside the frame. Without
        // them, zero after the template would prove nothing.
        EXPECT_GT(before.count(kGraphX0, kGraphY0, kGraphX1, kGraphY1, coloured), 1000);
        EXPECT_EQ(after.count(kGraphX0, kGraphY0, kGraphX1, kGraphY1, coloured), 0);
    }
}

TEST(Render, HiddenFramesDrawNothing) {
    ChartTransformer chart(sampleChart("simple-bar"));
    // ink counts dark pixels, those whose channel sum is below 200, across the full width in rows
    // y0 to y1.
    auto ink = [](const Image& image, int y0, int y1) {
        return image.count(0, y0, image.width(), y1, [](const Rgb& p) { return p.r + p.g + p.b < 200; });
    };
    ChartRenderer renderer;
    renderer.setSize(640, 480);
    std::string shown, hidden;
    ASSERT_TRUE(renderer.render(chart, ChartRenderer::PNG, shown));
    // The renderer is reused for the second render. The template changes only the chart, so the
    // two pictures differ only by what the template hides.
    ASSERT_TRUE(chart.applyTemplate(hidingTemplate(R"(<hideFrame type="title" count="1"/>)")));
    ASSERT_TRUE(renderer.render(chart, ChartRenderer::PNG, hidden));
    // The title lies in the top tenth; the graph below it is untouched (the footnotes share the
    // title frame's style, so they go too).
    EXPECT_GT(ink(Image(shown), 0, 48), 100);
    // Rows 0 to 48 make up the top tenth of 480 rows. After hiding, that band must hold no ink at
    // all.
    EXPECT_EQ(ink(Image(hidden), 0, 48), 0);
    // Only the dark-pixel counts of the graph band are compared, not the pixels themselves.
    EXPECT_EQ(ink(Image(shown), 60, 420), ink(Image(hidden), 60, 420));
}

TEST(Render, SvgIsWellFormedAndNamesItsFonts) {
    const TempDir dir;
    const std::string svg = drawn("simple-bar", {}, 640, 480, ChartRenderer::SVG);
    std::ofstream(dir.file("chart.svg"), std::ios::binary) << svg;
    // xmllint exits with 0 only when the file is well-formed XML.
    EXPECT_EQ(runCommand("xmllint --noout '" + dir.file("chart.svg") + "' 2>&1").exitCode, 0);
    // The sample's "SansSerif" is drawn in the machine's sans-serif font, and the file says which.
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans\""), std::string::npos);
}

TEST(Render, PdfOpensAsAPage) {
    const TempDir dir;
    const std::string pdf = drawn("simple-bar", {}, 640, 480, ChartRenderer::PDF);
    // A PDF file starts with the "%PDF-" signature.
    ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    std::ofstream(dir.file("chart.pdf"), std::ios::binary) << pdf;
    // pdftoppm draws the page at 36 dpi. With -singlefile it writes page.png without a page-number
    // suffix.
    ASSERT_EQ(runCommand("pdftoppm -png -r 36 -singlefile '" + dir.file("chart.pdf") + "' '" +
                         dir.file("page") + "'")
                  .exitCode,
              0);
    const Image image(readAll(dir.file("page.png")));
    ASSERT_TRUE(image.ok());
    // The rasterized page must contain more than 50 pixels within 24 of the sample's blue.
    EXPECT_GT(image.countNear(kBlue, 24), 50);
}

TEST(Render, EverySampleRendersWithEveryDesignerTemplate) {
    for (const char* chart : kSamples) {
        // t == -1 stands for no template. That gives 16 samples times 5 renders, 80 images at
        // 320x240.
        for (int t = -1; t < static_cast<int>(std::size(kTemplates)); ++t) {
            std::vector<std::string> templates;
            if (t >= 0)
                templates.push_back(kTemplates[t]);
            SCOPED_TRACE(std::string(chart) + (t >= 0 ? " + " + templates[0] : ""));
            const Image image(drawn(chart, templates, 320, 240));
            ASSERT_TRUE(image.ok());
            // Something besides the page is drawn: text and the graph.
            EXPECT_GT(image.count(0, 0, 320, 240, [](const Rgb& p) { return p.r + p.g + p.b < 384; }), 200);
        }
    }
}

TEST(Render, RefusesWhatItCannotDraw) {
    ChartTransformer chart(sampleChart("simple-bar"));
    ChartRenderer renderer;
    std::string out = "stale";
    // An 8x8 canvas is refused. The output string is cleared from "stale" and the reason is kept
    // for lastError.
    renderer.setSize(8, 8);
    EXPECT_FALSE(renderer.render(chart, ChartRenderer::PNG, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(renderer.lastError().empty());
    // Text that is not a chart is refused even at a size that is accepted.
    ChartTransformer empty("not a chart");
    renderer.setSize(100, 100);
    EXPECT_FALSE(renderer.render(empty, ChartRenderer::PNG, out));
    ChartRenderer::Format f;
    // The extension match ignores case ("Svg") and looks only at the last suffix, so ".svg.txt"
    // has no known format.
    EXPECT_TRUE(ChartRenderer::formatOf("a/b.Svg", f) && f == ChartRenderer::SVG);
    EXPECT_FALSE(ChartRenderer::formatOf("a.svg.txt", f));
}

} // namespace

namespace {

// Runs the render tool once for each row. The table expects exit code 2 for bad arguments and 1
// for inputs that cannot be read or applied.
TEST(RenderTool, WritesThePictureOrSaysWhyNot) {
    const TempDir dir;
    const std::string chart = std::string(PLOTAID_EXAMPLES_DIR) + "/charts/simple-bar.xml";
    const std::string corporate = std::string(PLOTAID_EXAMPLES_DIR) + "/templates/corporate.sgt";
    const struct {
        std::string args;
        int exitCode;
        const char* says;
    } rows[] = {
        {chart + " -o " + dir.file("a.png") + " --size 320x240", 0, ""},
        {chart + " --template " + corporate + " --before-after -o " + dir.file("b.png") + " --size 320x240",
         0, ""},
        {chart + " -o " + dir.file("a.bmp"), 2, ".svg, .png or .pdf"},
        {chart + " -o " + dir.file("a.png") + " --size 10x10", 2, "WIDTHxHEIGHT"},
        {chart + " --before-after -o " + dir.file("a.png"), 2, "needs at least one --template"},
        {dir.file("missing.xml") + " -o " + dir.file("a.png"), 1, "cannot open"},
        {chart + " --template " + dir.file("a.png") + " -o " + dir.file("c.png"), 1, "could not be applied"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const ToolResult r = runTool("render " + row.args);
        EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
        // find("") returns 0, so rows whose expected message is "" check only the exit code.
        EXPECT_NE(r.output.find(row.says), std::string::npos) << r.output;
    }
    // The side-by-side picture is twice as wide as the size asked for.
    EXPECT_EQ(Image(readAll(dir.file("b.png"))).width(), 640);
    // a.png is named again by refused rows later in the table. It must still have the 240 rows
    // asked for by the first row, so those refusals must not overwrite it.
    EXPECT_EQ(Image(readAll(dir.file("a.png"))).height(), 240);
}

} // namespace
