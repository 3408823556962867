/*
 * Exercises the ChartBase document builder through a subclass that exposes its protected helpers
 * and lets a test inject a document and a decimal point. One fixture creates, prints, validates
 * and parses whole documents. The ChartBaseEdits fixture builds an empty chart before each test
 * and adds namespaced elements under its root. That fixture's tests cover attributes, ids, search,
 * merge, ordered insertion and locale-independent numbers. Logged errors are read back through a
 * Records object's errors().
 */
#include "foundation/FoundationSupport.h"

#include <grx/ChartPrinter.h>

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <clocale>
#include <limits>
#include <locale>

using namespace XERCES_CPP_NAMESPACE;
using engine_test::Chart;
using engine_test::EngineTest;
using engine_test::Records;
using foundation_test::utf8;

namespace {

// A builder with its protected operations opened up for the tests.
class Builder : public ChartBase {
public:
    using ChartBase::addStyle;
    using ChartBase::insertBeforeSiblings;
    using ChartBase::parseDocument;
    // Both setters write protected state directly, so a test can point the builder at a fixture's
    // document or a chosen decimal point.
    void setDocument(DOMDocument* d) { document_ = d; }
    void setDecimalPoint(char c) { decimalPoint_ = c; }
};

using ChartBaseDocuments = EngineTest;

TEST_F(ChartBaseDocuments, NewDocumentsNameTheirGrammarAndBrokenChartsAreRefused) {
    const std::string ns = "http://plotaid.org/grxml";
    // The two factories differ in root name, grammar version and encoding argument. Each root must
    // carry the namespace and a schema location built from its grammar version, and neither
    // document may be declared standalone, or a '!' would be appended.
    for (auto [d, root, grammar] :
         {std::tuple(ChartBase::createGrxDocument(ChartBase::_utf8), "visualization", "2.9"),
          std::tuple(ChartBase::createDocument(ChartBase::_utf16), "graph", "1.4")}) {
        ASSERT_NE(d, nullptr);
        const DOMElement* e = d->getDocumentElement();
        EXPECT_EQ(utf8(e->getLocalName()) + " " + utf8(e->getAttribute(u"xsi:schemaLocation")),
                  std::string(root) + " " + ns + " " + ns + "/grxml-" + grammar + ".xsd");
        EXPECT_EQ(utf8(e->getNamespaceURI()) + " " + utf8(d->getXmlVersion()) +
                      (d->getXmlStandalone() ? "!" : ""),
                  ns + " 1.0");
        std::ostringstream printed;
        ChartPrinter().Print(d, printed);
        // Only the visualization document has to validate once printed; the graph root is exempt.
        EXPECT_TRUE(ChartBase::ValidXML(printed.str()) || std::string(root) == "graph");
        ChartBase::releaseDocument(d);
    }
    // Releasing a null document is accepted without effect.
    ChartBase::releaseDocument(nullptr);
    Builder builder;
    EXPECT_NE(builder.parseDocument(engine_test::example("charts/simple-bar.xml")), nullptr);
    const std::string good = engine_test::example("charts/histogram.xml");
    EXPECT_TRUE(ChartBase::ValidXML(good));
    // Inserting an undeclared element just before the closing root tag turns a valid example into
    // one that both parseDocument and ValidXML must refuse.
    const std::string bogus = good.substr(0, good.rfind("</visualization>")) + "<bogus/></visualization>";
    Records records;
    EXPECT_EQ(builder.parseDocument(bogus), nullptr);
    EXPECT_FALSE(ChartBase::ValidXML(bogus) || ChartBase::ValidXML(""));
    // Framing every record with '|' on both sides lets find match a whole record rather than a
    // prefix of a longer one.
    std::string all = "|";
    for (const std::string& e : records.errors())
        all += e + "|";
    EXPECT_NE(all.find("|parseDocument fatal error while parsing|"), std::string::npos) << all;
    EXPECT_NE(all.find("|XML stream validation error|"), std::string::npos) << all;
}

class ChartBaseEdits : public EngineTest {
protected:
    // Each test gets a fresh empty chart whose document the builder uses, so no ids or elements
    // carry over between tests.
    void SetUp() override {
        chart_ = Chart::empty();
        builder_.setDocument(chart_.document());
        root_ = chart_.document()->getDocumentElement();
    }
    // Elements are made in the root's namespace, so they count as chart elements; without a parent
    // they go directly under the root.
    DOMElement* element(const XMLCh* name, DOMElement* parent = nullptr) {
        DOMElement* e = chart_.document()->createElementNS(root_->getNamespaceURI(), name);
        (parent ? parent : root_)->appendChild(e);
        return e;
    }
    Chart chart_;
    Builder builder_;
    DOMElement* root_ = nullptr;
};

TEST_F(ChartBaseEdits, AttributesAndIdsAreCheckedAndLogged) {
    DOMElement* first = element(u"style");
    DOMElement* second = element(u"style");
    Records records;
    // AddAttribute sets nothing and returns -1 for a null value, but stores an empty value and
    // returns 0. AddAttributeDoc also returns -1 for an invalid XML name.
    EXPECT_EQ(builder_.AddAttribute(first, u"color", nullptr), -1);
    EXPECT_FALSE(first->hasAttribute(u"color"));
    EXPECT_EQ(builder_.AddAttribute(first, u"color", u""), 0);
    EXPECT_TRUE(first->hasAttribute(u"color"));
    EXPECT_EQ(ChartBase::AddAttributeDoc(chart_.document(), first, u"bad name", u"x"), -1);

    // A repeated id is logged, and the later element answers to it.
    EXPECT_TRUE(builder_.AddID(first, u"s1"));
    EXPECT_EQ(chart_.document()->getElementById(u"s1"), first);
    EXPECT_TRUE(builder_.AddID(second, u"s1"));
    EXPECT_EQ(chart_.document()->getElementById(u"s1"), second);
    EXPECT_FALSE(builder_.AddID(first, u""));
    // The calls above must leave exactly four error records, the repeated id among them.
    EXPECT_EQ(records.errors().size(), 4u);
    // Wrapped elements keep the object model's registration too.
    GrxStyle& a = chart_.vis->addStyle();
    GrxStyle& b = chart_.vis->addStyle();
    // Ids set through the builder on wrapped styles also reach the visualization's own lookup,
    // where the later style again wins.
    EXPECT_TRUE(builder_.AddID(a.getImplementation(), u"dup"));
    EXPECT_TRUE(builder_.AddID(b.getImplementation(), u"dup"));
    EXPECT_EQ(chart_.vis->getStyleById(u"dup"), &b);
}

TEST_F(ChartBaseEdits, SearchMergeRemoveAndInsert) {
    DOMElement* a = element(u"style");
    DOMElement* b = element(u"style");
    element(u"label", a);
    a->setAttribute(u"color", u"red");
    a->setAttribute(u"margin", u"2pt");
    b->setAttribute(u"color", u"red");
    // getChildByTagName returns the first matching direct child in document order, so a rather
    // than b.
    EXPECT_EQ(ChartBase::getChildByTagName(root_, u"style"), a);
    EXPECT_EQ(ChartBase::getChildByTagName(root_, u"label"), nullptr) << "direct children only";
    // Searches the builder's document for an element of that tag whose attribute has exactly the
    // given value.
    EXPECT_EQ(builder_.getElementWithAttribute(u"style", u"color", u"red"), a);
    EXPECT_EQ(builder_.getElementWithAttribute(u"style", u"color", u"green"), nullptr);

    b->setAttribute(u"color", u"blue");
    b->setAttribute(u"padding", u"1pt");
    // Every attribute of the first element is copied onto the second, overwriting shared names and
    // keeping the second's extras. So color becomes red, margin arrives and padding stays.
    EXPECT_TRUE(ChartBase::mergeAttributes(a, b));
    EXPECT_EQ(utf8(b->getAttribute(u"color")) + utf8(b->getAttribute(u"margin")) +
                  utf8(b->getAttribute(u"padding")),
              "red2pt1pt");
    EXPECT_FALSE(ChartBase::mergeAttributes(nullptr, b));

    a->appendChild(chart_.document()->createTextNode(u"x"));
    element(u"text", a);
    // The count is of all child nodes removed: the label, the text node and the text element make
    // three.
    EXPECT_EQ(builder_.removeAllChildren(a), 3u) << "text counts as a child";
    EXPECT_EQ(a->getFirstChild(), nullptr);
    // Each helper refuses a null element. getChildByTagName and addStyle give null,
    // removeAllChildren gives 0 and mergeAttributes gives false.
    EXPECT_TRUE(!ChartBase::getChildByTagName(nullptr, u"style") && !builder_.removeAllChildren(nullptr) &&
                !builder_.addStyle(nullptr, u"x") && !ChartBase::mergeAttributes(a, nullptr));

    // Styles are found at any depth; insertion keeps the grammar's order.
    DOMElement* holder = b;
    // The second argument keys the style. A repeat from the root returns the existing element
    // under holder instead of adding one, and an empty key gives null.
    DOMElement* inner = builder_.addStyle(holder, u"inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParentNode(), holder);
    EXPECT_EQ(builder_.addStyle(root_, u"inner"), inner);
    EXPECT_EQ(builder_.addStyle(root_, u""), nullptr);

    DOMElement* graph = element(u"graph");
    DOMElement* label = chart_.document()->createElementNS(root_->getNamespaceURI(), u"labelFrame");
    // The new element goes before the first child whose name is in the list, here the graph, which
    // places it right after holder.
    EXPECT_TRUE(builder_.insertBeforeSiblings(root_, label, {GrxUni::_graph}));
    EXPECT_EQ(label->getNextSibling(), graph);
    EXPECT_EQ(holder->getNextSibling(), label);
    DOMElement* last = chart_.document()->createElementNS(root_->getNamespaceURI(), u"legend");
    // When no child has a listed name, the element is appended last.
    EXPECT_TRUE(builder_.insertBeforeSiblings(root_, last, {u"popup"}));
    EXPECT_EQ(root_->getLastChild(), last);
}

// A numeric punctuation with ',' as decimal point, as a German host has.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(ChartBaseEdits, NumbersAndTokensIgnoreTheProcessLocale) {
    // Both the C numeric locale and the global C++ locale are switched to a comma decimal point
    // and later restored. Any formatting that consulted either one would then show a comma.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the C++ locale below is not
    const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    {
        Builder builder;
        // Even with the builder's decimal point set to ',', asString writes '.' with no padding or
        // exponent, and asDouble reads '.'. Unreadable text gives the lowest double.
        builder.setDecimalPoint(',');
        EXPECT_EQ(builder.asString(2.5) + " " + builder.asString(0.1) + " " + builder.asString(1234567),
                  "2.5 0.1 1234567");
        EXPECT_EQ(builder.asDouble("2.5"), 2.5);
        EXPECT_EQ(builder.asDouble("-1e3"), -1000.0);
        EXPECT_EQ(builder.asDouble("abc"), std::numeric_limits<double>::lowest());
    }
    std::locale::global(savedCpp);
    std::setlocale(LC_NUMERIC, savedC.c_str());

    std::string tokens;
    // Any listed character splits, and empty runs are skipped, so token 0 of ";;x;;" is "x". An
    // index past the last token, 3 here, gives an empty string.
    for (int i : {0, 2, 3})
        tokens += ChartBase::getToken(u"a;b c", u"; ", i).toUTF8() + "|";
    EXPECT_EQ(tokens + ChartBase::getToken(u";;x;;", u";", 0).toUTF8(), "a|c||x");
}

} // namespace
