/*
 * Checks that moving a container's children up into the visualization keeps the same wrapper
 * objects, with their ids still found, while the container's locations stay with it. Each test
 * starts from the parsed boxplot example.
 */
#include "GrxTestSupport.h"

#include "support/EngineSupport.h"
#include "support/GrammarSupport.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <gtest/gtest.h>

using namespace xercesc;

namespace {

class Wrapping : public ::testing::Test {
protected:
    static void SetUpTestSuite() { grammar_test::useSourceGrammars(); }
    void SetUp() override {
        // SetUp parses a fresh chart for each test, so the changes one test makes never reach
        // another.
        vis = engine_test::Chart::parse(engine_test::example("charts/boxplot.xml")).vis;
        ASSERT_TRUE(vis);
    }
    std::unique_ptr<GrxVisualization> vis;
};

TEST_F(Wrapping, ReparentingKeepsWrappers) {
    GrxContainer& box = vis->addContainer();
    GrxLegend& legend = box.addLegend();
    GrxLocation& where = box.addLocation(GrxLocation::part_left);
    legend.setId(u"movedLegend");
    const std::size_t legends = vis->getLegends().size();
    // After the move, the legend's element sits just before the container. The visualization's
    // legend list ends with the same wrapper pointer that addLegend returned.
    vis->reparentContainerChildren(box);
    EXPECT_EQ(vis->getLegends().size(), legends + 1);
    EXPECT_EQ(vis->getLegends().back(), &legend);
    EXPECT_EQ(legend.getImplementation()->getNextElementSibling(), box.getImplementation());
    EXPECT_TRUE(box.getLegends().empty());
    // The container's own locations stay with it.
    ASSERT_EQ(box.getLocations().size(), 1u);
    EXPECT_EQ(box.getLocations()[0], &where);
    // The id lookup has to find the moved element itself, which means the id index did not go
    // stale during the move.
    EXPECT_EQ(vis->getElementById(u"movedLegend"), legend.getImplementation());
}

} // namespace
