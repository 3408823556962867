/*
 * Tests the chart object model: wrapper classes over DOM elements with typed attribute accessors,
 * child lists and removal. The Built fixture wraps the root of a fresh chart document as a
 * visualization and keeps the document for direct DOM calls. Tests cover compound min/max
 * properties, enumerations and number text, pointer stability under removal, and which elements
 * get wrapped. Further tests cover a document wrapper sharing the same DOM, bad attribute names,
 * and very deep trees.
 */
#include "GrxTestSupport.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>

#include <gtest/gtest.h>

using namespace xercesc;
using grxtest::attr;

namespace {

class Built : public ::testing::Test {
protected:
    // doc is declared after vis, so its initializer runs once vis has been constructed.
    Built() : vis(grxtest::newChartDocument()->getDocumentElement(), true) {}
    GrxVisualization vis;
    DOMDocument* doc = vis.getDOMDocument();
};

TEST_F(Built, CompoundPropertiesKeepThePartsNotGiven) {
    GrxStyle& style = vis.addStyle();
    // Every part starts as "stale", so the results show that getPreferredMinMax overwrites each
    // part it is given, empty parts too.
    const auto parts = [&](const XMLCh* name) {
        ChartString p("stale"), n("stale"), x("stale");
        GrxStyle::getPreferredMinMax(style.GetAttribute(name), &p, &n, &x);
        return p.toUTF8() + "|" + n.toUTF8() + "|" + x.toUTF8();
    };
    EXPECT_FALSE(style.isFontSizePresent());
    // Each setter changes only its non-null parts, so two calls build "8pt|6pt|", and the later
    // preferred width keeps the maximum.
    style.setFontSize(u"8pt", nullptr, nullptr);
    style.setFontSize(nullptr, u"6pt", nullptr);
    EXPECT_EQ(parts(GrxUni::_font_size), "8pt|6pt|");
    style.setWidth(nullptr, nullptr, u"20px");
    style.setWidth(u"1pt", nullptr, nullptr);
    EXPECT_EQ(parts(GrxUni::_width), "1pt||20px");
    // An empty part clears that part; all empty removes the property.
    style.setWidth(u"", nullptr, u"");
    EXPECT_FALSE(style.isWidthPresent());
    // Only the minimum given still reads as a font size.
    style.setFontSize(u"", nullptr, nullptr);
    EXPECT_TRUE(style.isFontSizePresent());
    ChartString p, n("stale");
    style.getFontSize(&p, &n, nullptr);
    EXPECT_EQ(p.toUTF8() + "|" + n.toUTF8(), "|6pt");
    // Fields are split on ';' and trimmed. The blank second field reads empty, and anything after
    // the third is ignored.
    style.SetAttribute(GrxUni::_size, u" 9pt ; ;12pt;junk");
    EXPECT_EQ(parts(GrxUni::_size), "9pt||12pt");
    style.getSize(&p, nullptr, nullptr);
    EXPECT_EQ(p.toUTF8(), "9pt");
    // A null attribute empties every output given.
    GrxStyle::getPreferredMinMax(nullptr, &p, nullptr, nullptr);
    EXPECT_TRUE(p.empty());
}

TEST_F(Built, EnumerationsAndTypedValuesReadBackAndUnreadableOnesFallBack) {
    GrrUviza& graph = vis.addGraph();
    GrxDimension& dimension = graph.addCoordinates().addDimension();
    GrxAxis& axis = dimension.addAxis();
    GrxLine& line = graph.addLine();
    // Defined absent values: a plain axis is not derived.
    EXPECT_EQ(axis.getTransform(), grx::AxisTransform::none);
    GrxMajorTicks& ticks = axis.addMajorTicks();
    EXPECT_EQ(ticks.getLabelFrequency(), 1);

    axis.setTransform(grx::AxisTransform::percent);
    line.setBreakRepresentation(grx::BreakRepresentation::wings);
    GrxScale& scale = dimension.addScale(grx::ScaleMethod::log_safe);
    GrxLocation& loc = vis.addLocation(GrxLocation::part_height);
    EXPECT_EQ(attr(axis, GrxUni::_transform) + " " + attr(line, u"breakRepresentation") + " " +
                  attr(scale, GrxUni::_method) + " " + attr(loc, u"part"),
              "percent wings log_safe height");
    EXPECT_EQ(axis.getTransform(), grx::AxisTransform::percent);
    // A number without a word is written in decimal and reads back; unreadable counts as absent.
    scale.setMethod(42);
    EXPECT_EQ(attr(scale, GrxUni::_method), "42");
    EXPECT_EQ(scale.getMethod(), 42);
    scale.SetAttribute(GrxUni::_method, u"nonsense");
    EXPECT_EQ(scale.getMethod(), grx::ScaleMethod::linear);

    // 0.1 + 0.2 is not exactly 0.3 in binary, so this passes only if the written text carries
    // enough digits to round-trip.
    ticks.setDelta(0.1 + 0.2);
    EXPECT_EQ(ticks.getDelta(), 0.1 + 0.2); // written so that it reads back exactly
    ticks.setLabelAngle(-90.0);
    EXPECT_EQ(attr(ticks, GrxUni::_labelAngle), "-90");
    // Non-numeric text reads as 0, yet the attribute counts as present until it is removed.
    ticks.SetAttribute(GrxUni::_delta, u"auto");
    EXPECT_EQ(ticks.getDelta(), 0.0);
    EXPECT_TRUE(ticks.isDeltaPresent());
    ticks.removeDelta();
    EXPECT_FALSE(ticks.isDeltaPresent());

    GrxStyle& style = vis.addStyle();
    EXPECT_TRUE(style.getVisible());
    style.setVisible(false);
    EXPECT_FALSE(style.getVisible());
    // Unreadable text such as "hidden" reads as false.
    style.SetAttribute(GrxUni::_visible, u"hidden");
    EXPECT_FALSE(style.getVisible());
    style.setVisible(true);
    EXPECT_EQ(attr(style, GrxUni::_visible), "true");
    CTTextType& text = vis.addLabelFrame().addLabel().addText();
    text.setText(ChartString("R"));
    text.setText(ChartString("R\xC2\xB2")); // replaces, does not append
    EXPECT_EQ(text.getText().toUTF8(), "R\xC2\xB2");
}

TEST_F(Built, RemovalKeepsEarlierPointersUsable) {
    GrrUviza& graph = vis.addGraph();
    GrxPoint& point = graph.addPoint();
    GrxColor* last = nullptr;
    for (int i = 0; i < 3; ++i)
        (last = &point.addColor())->setId(ChartString("color").appendInteger(i));
    const std::size_t wrappers = vis.wrapperCount();
    // Walk the list read first, removing as we go, as the dash action does.
    for (GrxColor* c : point.getColors()) {
        const ChartString id(c->getId());
        point.removeColor(*c);
        point.addDash().setId(id);
    }
    EXPECT_TRUE(point.getColors().empty());
    ASSERT_EQ(point.getDashs().size(), 3u);
    EXPECT_EQ(attr(*point.getDashs()[1], GrxUni::_id), "color1");
    EXPECT_EQ(attr(*last, GrxUni::_id), "color2");
    EXPECT_EQ(vis.wrapperCount(), wrappers + 3);
    // Removing something that is not our child changes nothing.
    point.removeChild(graph.addLine());
    EXPECT_EQ(graph.getLines().size(), 1u);

    GrxDimension& dim = graph.addCoordinates().addDimension();
    GrxAxis& first = dim.addAxis();
    GrxAxis& second = dim.addAxis();
    // An index past the end is ignored. Index 0 removes the first axis and detaches its DOM
    // element.
    dim.removeAxis(5u); // past the end: nothing
    EXPECT_EQ(dim.getAxiss().size(), 2u);
    dim.removeAxis(0u);
    EXPECT_EQ(dim.getAxiss(), std::vector<GrxAxis*>{&second});
    EXPECT_EQ(first.getImplementation()->getParentNode(), nullptr);
}

TEST_F(Built, OnlyChartElementsOfThisDocumentAreWrapped) {
    DOMElement* foreign = doc->createElementNS(u"urn:other", GrxUni::_style);
    DOMElement* plain = doc->createElement(GrxUni::_legend); // no namespace: taken as the chart's
    DOMElement* unknown = doc->createElementNS(grxtest::kChartNamespace, u"notAChartElement");
    // Only chart-named elements in the chart namespace or none, and in this visualization's
    // document, get wrapped. A refused element gets no user data.
    for (DOMElement* e : {foreign, plain, unknown})
        vis.getImplementation()->appendChild(e);
    EXPECT_EQ(vis.wrap(foreign), nullptr);
    EXPECT_EQ(foreign->getUserData(GrxUni::_style), nullptr);
    EXPECT_EQ(vis.wrap(unknown), nullptr);
    GrxBaseElement* legend = vis.wrap(plain);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(vis.getLegends().at(0), legend);
    EXPECT_EQ(vis.wrap(plain), legend); // wrapping again makes nothing new
    EXPECT_TRUE(vis.getStyles().empty());
    GrxVisualization other(grxtest::newChartDocument()->getDocumentElement(), true);
    EXPECT_EQ(vis.wrap(other.addLegend().getImplementation()), nullptr);
}

TEST(Document, AReferenceDocumentWrapsLikeAVisualization) {
    DOMDocument* doc = grxtest::newChartDocument();
    {
        GrxVisualization build(doc->getDocumentElement());
        GrxLegend& legend = build.addContainer().addLegend();
        legend.setId(u"legend_1");
        legend.addLocation(GrxLocation::part_top).setSpecifiedByUser(true);
    }
    // A plain document wrapper over the same DOM, as a frame packer's reference.
    GrxDocument reference(doc->getDocumentElement(), true);
    EXPECT_EQ(reference.getVisualization(), nullptr);
    DOMElement* legend = doc->getElementById(u"legend_1");
    ASSERT_NE(legend, nullptr);
    auto* location = GrxBaseElement::wrapperOf<GrxLocation>(legend->getFirstElementChild());
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->getSpecifiedByUser());
    EXPECT_EQ(location->getDocument(), &reference);
    EXPECT_NE(legend->getParentNode()->getUserData(GrxUni::_container), nullptr);
}

TEST_F(Built, HostileNamesAndDepthAreHandled) {
    GrxStyle& style = vis.addStyle();
    // Read and remove helpers take a null name without effect, while SetAttribute throws the DOM
    // exception for null, empty or invalid names.
    EXPECT_FALSE(style.isAttributePresent(nullptr));
    EXPECT_EQ(attr(style, nullptr), "");
    style.removeAttribute(nullptr);
    for (const XMLCh* bad : {static_cast<const XMLCh*>(nullptr), u"", u"not a name"})
        EXPECT_THROW(style.SetAttribute(bad, u"x"), DOMException);
    EXPECT_FALSE(style.doesIdExist(static_cast<const XMLCh*>(nullptr)));

    // A chain far deeper than any call stack could follow is wrapped and unwrapped without recursion;
    // the ids of a document made by DOM calls, the root's too, are declared when it is wrapped.
    constexpr int kDepth = 200000;
    DOMDocument* deepDoc = grxtest::newChartDocument();
    DOMElement* at = deepDoc->getDocumentElement();
    at->setAttribute(GrxUni::_id, u"root");
    for (int i = 0; i < kDepth; ++i)
        at = static_cast<DOMElement*>(
            at->appendChild(deepDoc->createElementNS(grxtest::kChartNamespace, GrxUni::_container)));
    at->setAttribute(GrxUni::_id, u"deepest");
    GrxVisualization deep(deepDoc->getDocumentElement(), true);
    // wrapperCount equals the number of containers, and the ids at both ends of the chain are
    // found.
    EXPECT_EQ(deep.wrapperCount(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(deep.getElementById(u"deepest"), at);
    EXPECT_EQ(deep.getElementById(u"root"), deepDoc->getDocumentElement());
    // Removing the top container takes the whole chain's ids out of the lookup.
    deep.removeChild(*deep.getContainers().at(0));
    EXPECT_EQ(deep.getElementById(u"deepest"), nullptr);
}

} // namespace
