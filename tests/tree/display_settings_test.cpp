// Display settings: the default document, the option operations, templates and the text for the host.
#include "TreeSupport.h"

using namespace XERCES_CPP_NAMESPACE;

namespace {

// Opening of a display settings document up to and including the root start tag. Its last
// character is that tag's closing '>', which the template test removes so that it can add a root
// attribute of its own.
const std::string kSettingsHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<displaySettings xmlns=\"http://plotaid.org/treeview/1.0\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://plotaid.org/treeview/1.0 "
    "http://plotaid.org/treeview/1.0/treeview-1.0.xsd\">";

// Puts body between kSettingsHead and the closing root tag, so settings("") is a valid root with
// no children.
std::string settings(const std::string& body) {
    return kSettingsHead + body + "</displaySettings>";
}

// Looks up every element of that name in the tree's display document and returns the first in
// document order, or nullptr when there is none.
DOMElement* first(TestTree& tree, const char* name) {
    const auto found = elements(tree.displayDocument(), name);
    return found.empty() ? nullptr : found.front();
}

// The calls show that zoom accepts 2 and 500 and refuses 1, 501 and 0. A refused value changes
// nothing and does not create the element.
TEST(TreeDisplay, OptionsSetOnlyValuesInRange) {
    TestTree tree("", settings(""));
    tree.SetZoomFactor(1);
    tree.SetZoomFactor(501);
    EXPECT_EQ(first(tree, "treeZoom"), nullptr) << "out-of-range zoom must not even create the element";
    // 2 is stored, then 500 replaces it. 0 is refused, so 500 stays.
    for (int zoom : {2, 500, 0})
        tree.SetZoomFactor(zoom);
    EXPECT_EQ(attr(first(tree, "treeZoom"), "factor"), "500");

    // The values 3 and -1 are outside the enums. The treeOrientation element is still made, but no
    // attribute is written.
    tree.SetOrientation(static_cast<TreeTransformer::TreeOrientation>(3));
    tree.SetTreeDisplayOption(static_cast<TreeTransformer::TreeDisplayOption>(-1));
    ASSERT_NE(first(tree, "treeOrientation"), nullptr) << "the element is made before the check";
    EXPECT_EQ(attr(first(tree, "treeOrientation"), "orientation"), "<absent>");
    EXPECT_EQ(attr(first(tree, "nodeContents"), "contents"), "<absent>");
    // Each switch writes its own element with show set to "true" or "false": ShowNodeDefs writes
    // predictorRanges and ShowBranchStatistics writes branchStatistics.
    tree.ShowNodeDefs(true);
    tree.ShowBranchStatistics(false);
    EXPECT_EQ(attr(first(tree, "predictorRanges"), "show"), "true");
    EXPECT_EQ(attr(first(tree, "branchStatistics"), "show"), "false");
    tree.applyFont("DejaVu Sans");
    EXPECT_EQ(attr(first(tree, "fontData"), "family"), "DejaVu Sans");
    // New elements land as the last children of the root.
    DOMElement* root = tree.displayDocument()->getDocumentElement();
    EXPECT_EQ(root->getLastElementChild(), first(tree, "fontData"));
    // With an empty region only the language is written. With a region the two are joined by a
    // hyphen, so "de" and "CH" give "de-CH". Language and locale go to the separate root
    // attributes olang and locale, and the second language call replaces "en".
    tree.SetOutputLanguage("en", "");
    EXPECT_EQ(attr(root, "olang"), "en");
    tree.SetOutputLanguage("de", "CH");
    tree.SetOutputLocale("fr", "CA");
    EXPECT_EQ(attr(root, "olang") + " " + attr(root, "locale"), "de-CH fr-CA");
}

TEST(TreeDisplay, ColoursOverwriteInOrderThenAppend) {
    TestTree tree("", "");
    // Fewer colours leave the later items as they were; none changes nothing; an unknown id is refused.
    const struct {
        TreeTransformer::ColorIds id;
        std::vector<std::string> colours;
        std::vector<std::string> chart, swatch;
    } steps[] = {
        {TreeTransformer::CHART_COLORS, {"#FF112233"}, {"#FF112233"}, {}},
        {TreeTransformer::CHART_COLORS, {"#FFAAAAAA", "#FFBBBBBB"}, {"#FFAAAAAA", "#FFBBBBBB"}, {}},
        {TreeTransformer::CHART_COLORS, {"#FFCCCCCC"}, {"#FFCCCCCC", "#FFBBBBBB"}, {}},
        {TreeTransformer::CHART_COLORS, {}, {"#FFCCCCCC", "#FFBBBBBB"}, {}},
        {TreeTransformer::SWATCH_COLORS, {"#FF000001"}, {"#FFCCCCCC", "#FFBBBBBB"}, {"#FF000001"}},
    };
    // The trace carries the step's index, taken as its distance from the array start, so a failure
    // names the step.
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        tree.applyColors(step.id, step.colours);
        EXPECT_EQ(values(first(tree, "chartColors"), "colorItem", "value"), step.chart);
        EXPECT_EQ(values(first(tree, "swatchColors"), "colorItem", "value"), step.swatch);
    }
    // Overwriting reuses items instead of adding new ones. Two chart items and one swatch item
    // make three in all.
    EXPECT_EQ(elements(tree.displayDocument(), "colorItem").size(), 3u);
}

TEST(TreeDisplay, PredictorFormatsShareOneContainerAndTheTargetHasOneDate) {
    TestTree tree("", "");
    // Each call appends a predictorItem to the one predictorFormats container. Only precision
    // items get a precision attribute, so the date item reads "<absent>".
    tree.addPredictorPrecision("age", 0);
    tree.addPredictorPrecision("income", 2);
    // Adds the item for "opened" with a dateFormat child holding name ADATE, width 10 and
    // precision 0.
    tree.addPredictorDate("opened", "ADATE", 10, 0);
    DOMElement* formats = first(tree, "predictorFormats");
    const auto items = elements(formats, "predictorItem");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(values(formats, "predictorItem", "varName"),
              (std::vector<std::string>{"age", "income", "opened"}));
    EXPECT_EQ(values(formats, "predictorItem", "precision"),
              (std::vector<std::string>{"0", "2", "<absent>"}));
    // GetStatFormatElement hands out the statFormats element already in the document, not a new
    // one.
    EXPECT_EQ(first(tree, "statFormats"), tree.GetStatFormatElement());
    // The third item is the date item made above. A fresh call appends another item, so the two
    // differ.
    EXPECT_NE(tree.GetNewPredictorItem(), items[2]) << "every call adds an item";

    // The second target call leaves a single target dateFormat with the newer values. The
    // predictor's dateFormat is also found under statFormats, and it comes first because
    // predictorFormats lies inside statFormats.
    tree.addTargetDateFormat("DATETIME", 20, 0);
    tree.addTargetDateFormat("EDATE", 8, 1);
    std::vector<DOMElement*> dates = elements(first(tree, "statFormats"), "dateFormat");
    ASSERT_EQ(dates.size(), 2u);
    // The predictor's date format is not the target's.
    EXPECT_EQ(dates[0]->getParentNode(), items[2]);
    // The three attributes are joined, so ADATE, 10 and 0 read "ADATE100".
    EXPECT_EQ(attr(dates[0], "name") + attr(dates[0], "width") + attr(dates[0], "precision"), "ADATE100");
    EXPECT_EQ(dates[1]->getParentNode(), first(tree, "statFormats"));
    EXPECT_EQ(attr(dates[1], "name") + attr(dates[1], "width") + attr(dates[1], "precision"), "EDATE81");
}

TEST(TreeDisplay, TemplatesAppendAfterExistingAndOptionsKeepTheFirst) {
    TestTree tree("", "");
    // The printed default document, kept so that the test can show the refused templates changed
    // nothing.
    const std::string before = tree.getDisplayData(nullptr);
    engine_test::Records records;
    // Empty text, an unclosed tag, a root with an unknown child, and well-formed XML of another
    // kind must each be refused.
    for (const std::string& bad : {std::string(), std::string("<displaySettings"), settings("<bogus/>"),
                                   example("house-prices.xml") /* valid XML, no display settings */})
        EXPECT_FALSE(tree.applyTemplate(bad)) << bad;
    EXPECT_EQ(tree.getDisplayData(nullptr), before);
    EXPECT_TRUE(mentions(records, "TreeTransformer::applyTemplate() fatal error"));

    // The default document already holds a treeZoom, so the template's treeZoom is appended as a
    // second one. SetZoomFactor then changes only the first, which gives 75 then 150.
    ASSERT_TRUE(tree.applyTemplate(settings("<treeZoom factor=\"150\"/><fontData family=\"Serif\"/>")));
    tree.SetZoomFactor(75);
    EXPECT_EQ(values(tree.displayDocument(), "treeZoom", "factor"), (std::vector<std::string>{"75", "150"}));
    // Root attributes of the template are copied over.
    ASSERT_TRUE(tree.applyTemplate(kSettingsHead.substr(0, kSettingsHead.size() - 1) +
                                   " olang=\"ja\"><nodeState/></displaySettings>"));
    EXPECT_EQ(attr(tree.displayDocument()->getDocumentElement(), "olang"), "ja");
}

TEST(TreeDisplay, UnusableSettingsMakeOptionsHarmlessAndReportOnce) {
    for (const std::string& bad :
         {settings("<treeZoom factor=\"5\"/><unknown/>"), example("credit-risk.xml")}) {
        // Fresh records for each case, so the error count belongs to that case alone.
        engine_test::Records records;
        // A settings body with an unknown child, or a PMML example, is refused when the tree is
        // built, and no display document exists.
        TestTree tree("", bad);
        EXPECT_EQ(tree.displayDocument(), nullptr);
        EXPECT_FALSE(records.errors().empty());
        // Count after construction. None of the option calls below may add to it.
        const std::size_t reported = records.errors().size();
        tree.SetOrientation(TreeTransformer::LEFT_TO_RIGHT);
        tree.SetTreeDisplayOption(TreeTransformer::BOTH);
        tree.SetZoomFactor(100);
        tree.ShowNodeDefs(true);
        tree.ShowBranchStatistics(true);
        tree.applyFont("Serif");
        tree.applyColors(TreeTransformer::CHART_COLORS, {"#FF000000"});
        tree.SetOutputLanguage("en", "US");
        tree.SetOutputLocale("en", "US");
        tree.addPredictorPrecision("x", 1);
        tree.addPredictorDate("x", "DATE", 8, 0);
        tree.addTargetDateFormat("DATE", 8, 0);
        EXPECT_EQ(tree.GetStatFormatElement(), nullptr);
        EXPECT_EQ(tree.GetNewPredictorItem(), nullptr);
        EXPECT_FALSE(tree.applyTemplate(settings("")));
        EXPECT_EQ(tree.getDisplayData(nullptr), "");
        EXPECT_EQ(records.errors().size(), reported + 1) << "only the refused template adds a record";
    }

    // Texts invalid in the host encoding set nothing.
    TestTree tree("", "");
    // A valid family is set first so that the refused one can be seen to leave it in place.
    tree.applyFont("Serif");
    tree.applyFont(std::string("\xff\xfe", 2));
    EXPECT_EQ(attr(first(tree, "fontData"), "family"), "Serif");
    // A lone lead byte makes the name unusable, and no item is added at all.
    tree.addPredictorPrecision(std::string("\xc3", 1), 2);
    EXPECT_EQ(elements(tree.displayDocument(), "predictorItem").size(), 0u);
    // Only the valid first colour is stored. The second adds no item.
    tree.applyColors(TreeTransformer::CHART_COLORS, {"#FF000001", std::string("\xff", 1)});
    EXPECT_EQ(values(tree.displayDocument(), "colorItem", "value"), std::vector<std::string>{"#FF000001"});
    // After the refused texts the printed document still parses.
    Reader reader;
    EXPECT_NE(reader.read(tree.getDisplayData(nullptr)), nullptr);
}

TEST(TreeDisplay, OutputValidatesCarriesTheOptionsAndTakesAnEncoding) {
    TestTree tree("", "");
    tree.SetZoomFactor(120);
    tree.SetOrientation(TreeTransformer::RIGHT_TO_LEFT);
    tree.SetTreeDisplayOption(TreeTransformer::GRAPH);
    tree.ShowNodeDefs(true);
    tree.applyFont("Caf\xc3\xa9");
    tree.applyColors(TreeTransformer::SWATCH_COLORS, {"#FF010203", "#FF040506"});
    tree.SetOutputLanguage("en", "GB");
    tree.addPredictorPrecision("age", 1);
    tree.addPredictorDate("opened", "ADATE", 10, 0);
    tree.addTargetDateFormat("SDATE", 10, 0);
    // The option had already put 120 into the default treeZoom. The template appends a second
    // treeZoom holding 300 after it.
    ASSERT_TRUE(tree.applyTemplate(settings("<treeZoom factor=\"300\"/>")));

    // No encoding name gives indented text that the reader must parse.
    const std::string text = tree.getDisplayData(nullptr);
    Reader reader;
    DOMDocument* document = reader.read(text);
    ASSERT_NE(document, nullptr) << (reader.errors().empty() ? text : reader.errors().front());
    EXPECT_EQ(values(document, "treeZoom", "factor"), (std::vector<std::string>{"120", "300"}));
    // The enum values are written as words: RIGHT_TO_LEFT as "right-to-left" and GRAPH as "graph".
    EXPECT_EQ(values(document, "treeOrientation", "orientation"), std::vector<std::string>{"right-to-left"});
    EXPECT_EQ(values(document, "nodeContents", "contents"), std::vector<std::string>{"graph"});
    EXPECT_NE(text.find("\n  <treeZoom"), std::string::npos) << "printed with white space";
    // An empty result means the output meets the treeview grammar.
    EXPECT_EQ(grammar_test::lintFaults("treeview-1.0.xsd", text), "");

    // The font name's two-byte UTF-8 character must come out as one byte, and the declaration must
    // name the chosen encoding.
    const std::string latin1 = tree.getDisplayData(u"ISO-8859-1");
    EXPECT_NE(latin1.find("encoding=\"ISO-8859-1\""), std::string::npos);
    EXPECT_NE(latin1.find("Caf\xe9\""), std::string::npos);
    // In UTF-16 every character takes at least two bytes, so the size is even and no ASCII name
    // appears as consecutive bytes.
    const std::string utf16 = tree.getDisplayData(u"UTF-16");
    ASSERT_GE(utf16.size(), 4u);
    EXPECT_EQ(utf16.size() % 2, 0u);
    EXPECT_EQ(utf16.find("displaySettings"), std::string::npos) << "no 8-bit text in UTF-16 output";
    // An encoding name the transcoder does not know gives empty text.
    EXPECT_EQ(tree.getDisplayData(u"no-such-encoding"), "");
}

} // namespace
