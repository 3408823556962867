// The example templates: each sound to both validators; each applied alone to each sample chart
// prints as it did before the action kit; each designer template applies every instruction, gives a
// sound chart, and applied twice restyles nothing further.
#include "templates/TemplateSupport.h"

#include <grx/ChartPrinter.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace template_test;

namespace {

const std::vector<std::string> kDesigner{"corporate.sgt", "monochrome.sgt", "presentation.sgt"};

// File names under examples/<folder> ending with `extension`, sorted.
std::vector<std::string> exampleFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PLOTAID_EXAMPLES_DIR) + "/" + folder))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// FNV-1a: a digest the golden list can hold in a line per output.
std::uint64_t digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

class Designer : public TemplateTest {
protected:
    // The chart with the named example templates applied in order, in-process and without a
    // source, as the tool applies them.
    GrxVisualization& applied(const std::string& chart, const std::vector<std::string>& templates) {
        GrxVisualization& c = sample(chart);
        for (const std::string& name : templates) {
            ChartTemplate t(c, nullptr);
            EXPECT_TRUE(t.setTemplate(example("templates/" + name))) << name;
            t.applyTemplate();
        }
        return c;
    }
};

// Each template applied once to each chart; the printed outputs are kept as digests
// (PLOTAID_WRITE_GOLDEN=1 rewrites them).
TEST_F(Designer, OnEverySampleChartTheOutputIsKeptAndEachDesignerInstructionAppliesOnce) {
    const std::vector<std::string> charts = exampleFiles("charts", ".xml");
    ASSERT_GE(charts.size(), 15u);
    const std::string golden = std::string(PLOTAID_TEST_DATA_DIR) + "/templates/sample-outputs.txt";
    std::ostringstream now;
    for (const std::string& chart : charts)
        for (const std::string& name : exampleFiles("templates", ".sgt")) {
            SCOPED_TRACE(name + " on " + chart);
            WalkReport report;
            GrxVisualization& once = applied(chart, {name});
            std::ostringstream printed;
            ChartPrinter().Print(root(once)->getOwnerDocument(), printed);
            // Graphs in containers are left out: their output was meant to change.
            if (chart != "container-lines.xml")
                now << chart << ' ' << name << ' ' << std::hex << digest(printed.str()) << std::dec << '\n';
            if (std::find(kDesigner.begin(), kDesigner.end(), name) == kDesigner.end())
                continue;
            std::set<std::string> tags;
            for (const InstructionOutcome& o : report.outcomes()) {
                tags.insert(o.tag);
                EXPECT_EQ(o.kind, InstructionOutcome::Applied) << "#" << o.position << " " << o.tag;
            }
            EXPECT_GE(tags.size(), 3u);
            EXPECT_EQ(grammar_test::chartFaults(once), "");
            // Every instruction of these templates replaces what it sets (the one that appends
            // does so once per chart), so a second application changes nothing.
            EXPECT_NE(canonical(sample(chart)), canonical(once));
            EXPECT_EQ(canonical(applied(chart, {name, name})), canonical(once));
        }
    if (std::getenv("PLOTAID_WRITE_GOLDEN") != nullptr) {
        std::ofstream(golden) << now.str();
        GTEST_SKIP() << "wrote " << golden;
    }
    EXPECT_EQ(readAll(golden), now.str());
}

} // namespace
