// PMML kept compressed, handed out compressed or as a freshly printed "PMML" document.
#include "TreeSupport.h"

#include <zlib.h>

#include <xercesc/sax/InputSource.hpp>

#include <memory>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// zlib itself, not the library's wrapper, as any PMML reader of the host would.
std::string inflate(const std::string& packed, std::size_t size) {
    // Decompresses into a buffer of the expected size. uncompress shrinks length to the bytes
    // written, and any failure, including a buffer that is too small, gives a marker that no
    // comparison matches.
    std::string text(size, '\0');
    uLongf length = size;
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length,
                   reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK)
        return "<inflate failed>";
    return text.substr(0, length);
}

// compressBound gives the largest possible output, so compress fits, and the result is then cut to
// the bytes actually used.
std::string deflate(const std::string& text) {
    uLongf length = compressBound(text.size());
    std::string packed(length, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    return packed.substr(0, length);
}

// Runs the test once for each example file name given below.
class TreePmmlExamples : public ::testing::TestWithParam<const char*> {};

TEST_P(TreePmmlExamples, CompressedInflatesToTheOriginalAndPlainIsTheSameValidTree) {
    const std::string pmml = example(GetParam());
    ASSERT_FALSE(pmml.empty());
    TestTree tree(pmml, "");
    // The pointer receives the uncompressed size. Inflating the bytes must give the input back
    // byte for byte.
    unsigned long length = 0;
    const std::string packed = tree.getCompressedPMML(&length);
    EXPECT_EQ(length, pmml.size());
    EXPECT_EQ(inflate(packed, pmml.size()), pmml);
    // A null length pointer is accepted and yields the same bytes.
    EXPECT_EQ(tree.getCompressedPMML(nullptr), packed);

    // With no encoding name the model is printed afresh as UTF-8 with an XML declaration.
    const std::string text = tree.getUncompressedPMML(nullptr);
    Reader reader, original;
    DOMDocument* out = reader.read(text);
    ASSERT_NE(out, nullptr) << (reader.errors().empty() ? text : reader.errors().front());
    EXPECT_EQ(attr(out->getDocumentElement(), "version"), "2.1");
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\""), std::string::npos);
    EXPECT_NE(tree.getUncompressedPMML(u"ISO-8859-1").find("encoding=\"ISO-8859-1\""), std::string::npos);
    EXPECT_EQ(tree.getUncompressedPMML(u"no-such-encoding"), "");
    // Every node, predicate and score distribution, in order.
    DOMDocument* source = original.read(pmml);
    ASSERT_NE(source, nullptr);
    // For each element kind and attribute, the ordered lists of values must match between input
    // and output.
    for (const char* name :
         {"Node", "SimplePredicate", "CompoundPredicate", "ScoreDistribution", "DataField", "Header"})
        for (const char* key : {"id", "value", "recordCount", "description"})
            EXPECT_EQ(values(source, name, key), values(out, name, key)) << name << " " << key;
    EXPECT_EQ(grammar_test::lintFaults("pmml-2-1.xsd", text), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, TreePmmlExamples,
                         ::testing::Values("credit-risk.xml", "house-prices.xml", "churn-surrogates.xml"));

TEST(TreePmml, CompressedInputDecompressesWhateverItsLengthHint) {
    const std::string pmml = example("house-prices.xml");
    // This constructor takes compressed bytes and a length hint. Here the hint is 0.
    TestTree tree(deflate(pmml), 0, "");
    // 99 must be overwritten with 0 while the model is still unparsed.
    unsigned long length = 99;
    tree.getCompressedPMML(&length);
    EXPECT_EQ(length, 0u);
    // Parsing inflates the model, and after it the true size is reported.
    ASSERT_NE(tree.setupPMMLDOM(), nullptr);
    tree.getCompressedPMML(&length);
    EXPECT_EQ(length, pmml.size()) << "an unknown length is learnt";
    const auto* parsed = tree.setupPMMLDOM(); // before the base's, which it replaces
    EXPECT_EQ(tree.pmmlDocument(), parsed) << "the parsed model is the base's document";
    // Hints far too small or very large both lead to full decompression, so the hint is not relied
    // on for the size.
    for (unsigned long hint : {10ul, 4000000000ul})
        EXPECT_NE(TestTree(deflate(pmml), hint, "").getUncompressedPMML(nullptr).find("<PMML"),
                  std::string::npos)
            << hint;
}

TEST(TreePmml, UnusableModelGivesEmptyTextOrComesBackAsItWas) {
    engine_test::Records records;
    const std::string packed = deflate(example("credit-risk.xml"));
    // Half of a compressed stream cannot be inflated, so there is neither text nor document.
    TestTree cut(packed.substr(0, packed.size() / 2), 0, "");
    EXPECT_EQ(cut.getUncompressedPMML(nullptr), "");
    EXPECT_EQ(cut.setupPMMLDOM(), nullptr);
    // Plain text passed as if compressed, with its own length 7 as the hint, fails to inflate and
    // gives empty text.
    EXPECT_EQ(TestTree("<PMML/>", 7, "").getUncompressedPMML(nullptr), "");
    EXPECT_TRUE(mentions(records, "setupPMMLDOM fatal error"));

    // Well-formed but not a valid model: it is handed back unchanged and no document is kept.
    const std::string notPmml = "<PMML version=\"2.1\" xmlns=\"http://www.dmg.org/PMML-2_1\"><Bogus/></PMML>";
    TestTree tree(notPmml, "");
    EXPECT_EQ(tree.getUncompressedPMML(nullptr), notPmml);
    EXPECT_EQ(tree.pmmlDocument(), nullptr);
    // Valid display settings, not a model: handed back, never passed off as PMML.
    const std::string settings = TestTree("", "").getDisplayData(nullptr);
    EXPECT_EQ(TestTree(settings, "").getUncompressedPMML(nullptr), settings);
}

TEST(TreePmml, OutputDocumentAndCompressDocument) {
    TestTree tree(example("house-prices.xml"), "");
    // Makes a new PMML root document that the caller must give back through
    // ChartBase::releaseDocument.
    DOMDocument* created = tree.createPMMLDocument(nullptr);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(u8(created->getDocumentElement()->getLocalName()), "PMML");
    EXPECT_EQ(attr(created->getDocumentElement(), "xsi:schemaLocation"),
              "http://www.dmg.org/PMML-2_1 http://www.dmg.org/PMML-2_1/pmml-2-1.xsd");
    ChartBase::releaseDocument(created);

    ASSERT_NE(tree.setupPMMLDOM(), nullptr);
    // compressDocument prints the given document without indentation and compresses it. 1 << 16 is
    // only the inflate buffer size.
    const std::string text = inflate(tree.compressDocument(tree.setupPMMLDOM()), 1 << 16);
    EXPECT_EQ(text.find('\n', text.find("?>") + 3), std::string::npos) << "printed without white space";
    Reader reader;
    EXPECT_EQ(elements(reader.read(text), "Node").size(), 5u);
    // A null document gives compressed empty text, which inflates to "".
    EXPECT_EQ(inflate(tree.compressDocument(nullptr), 16), "");
}

TEST(TreeEntityResolution, OnlyTheTwoGrammarsFromTheResourceFolder) {
    TreeEntityResolver resolver;
    EXPECT_EQ(resolver.resolveEntity(nullptr, u"pmml-2-1.xsd"), nullptr)
        << "nothing without the parser library";
    // Holding a tree keeps the parser library initialised until the test ends.
    const TestTree keepsXercesUp("", "");
    // Each case pairs a system id with the ending its resolved path must have, or nullptr when the
    // id must be refused. The cases show the grammar file name decides the result whatever folders
    // come before it, while other absolute paths and file URLs are refused.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"http://www.dmg.org/PMML-2_1/pmml-2-1.xsd", "/schemas/pmml-2-1.xsd"},
        {u"../../../tmp/evil-pmml-2-1.xsd", "/schemas/pmml-2-1.xsd"},
        {u"treeview-1.0.xsd", "/schemas/treeview-1.0.xsd"},
        {u"http://plotaid.org/treeview/1.0/treeview-1.0.xsd", "/schemas/treeview-1.0.xsd"},
        {u"/etc/passwd", nullptr},
        {u"file:///etc/hostname", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& [id, ending] : cases) {
        const std::unique_ptr<InputSource> source(resolver.resolveEntity(nullptr, id));
        ASSERT_EQ(source != nullptr, ending != nullptr) << u8(id);
        // Refused cases compare an empty path with an empty ending, which passes.
        const std::string path = source ? u8(source->getSystemId()) : "", end = ending ? ending : "";
        EXPECT_TRUE(path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
            << path;
    }
}

TEST(TreeText, EachXmlStringOwnsItsBuffer) {
    const std::u16string expected = u"Gr\u00f6\u00dfe";
    // The literal is split because a following "e" would otherwise be read as part of the
    // preceding hex escape.
    xmlString a(std::string("Gr\xc3\xb6\xc3\x9f"
                            "e"));
    ASSERT_NE(a.getChars(), nullptr);
    EXPECT_EQ(std::u16string(a.getChars()), expected);
    // The copy and the assignment each get a buffer of their own that holds the same text.
    xmlString b(a);
    xmlString c("other");
    c = a;
    for (const xmlString* copy : {&b, &c}) {
        EXPECT_NE(copy->getChars(), a.getChars());
        EXPECT_EQ(std::u16string(copy->getChars()), expected);
    }
    xmlString& self = c; // spelt so that no compiler takes it for a slip
    // Assigning c to itself must keep its text.
    c = self;
    EXPECT_EQ(std::u16string(c.getChars()), expected);
    xmlString moved(std::move(b));
    EXPECT_EQ(std::u16string(moved.getChars()), expected);
    // A null pointer and invalid UTF-8 both give null characters, and copying such a string keeps
    // them null.
    EXPECT_EQ(xmlString(static_cast<const char*>(nullptr)).getChars(), nullptr);
    xmlString invalid(std::string("\xff", 1));
    EXPECT_EQ(invalid.getChars(), nullptr);
    EXPECT_EQ(xmlString(invalid).getChars(), nullptr);
}

} // namespace
