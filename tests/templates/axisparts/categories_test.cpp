// Category look-ups on the sample charts: categorical roles, domains, legend variables and the
// reverse look-up of relabelled categories.
#include "templates/TemplateSupport.h"

using namespace template_test;

namespace {

class Categories : public TemplateTest {
protected:
    // Members are initialised in declaration order, so chart must stay first: the probe and every
    // reference below are taken from it.
    GrxVisualization& chart = sample("simple-bar.xml");
    Probe probe{nullptr, chart};
    GrrUviza& graph = *byId<GrrUviza>(chart, "frame_graph_1");
    CTElementType& bar = *byId<CTElementType>(chart, "interval_1");
    CTVariableType& jobcat = *byId<CTVariableType>(chart, "var_jobcat");
    GrxCategoricalDomain& genders = *byId<GrxCategoricalDomain>(chart, "domain_gender");

    std::string domain(const char* role, const CTElementType* element) {
        const GrxCategoricalDomain* d = probe.getCategoricalDomain(graph, ChartString(role), element);
        return d ? u8(d->getId()) : "<none>";
    }
    void relabel(GrxFormat& format, const char* from, const char* to) {
        GrxRelabel& r = format.addRelabel();
        r.setFrom(ChartString(from));
        r.setTo(ChartString(to));
    }
};

TEST_F(Categories, DomainsFromTheElementFirstThenFromTheDimensions) {
    // Pointing var_jobcat at the gender domain makes the element's answer differ from the
    // dimension's, so the two look-ups can be told apart.
    jobcat.setCategoricalDomain(genders);
    EXPECT_EQ(domain("x", &bar), "domain_gender"); // the element's x variable
    EXPECT_EQ(domain("x", nullptr), "domain_jobcat");
    byId<CTVariableType>(chart, "var_salary")->setCategoricalDomain(genders);
    EXPECT_EQ(domain("y", &bar), "<none>"); // y never asks the element
    EXPECT_EQ(domain("legend", nullptr), "<none>");
    EXPECT_EQ(domain("legend", &bar), "domain_jobcat"); // the colour's own domain
    // A style-by comes before any colour.
    bar.addStyleBy().setVariable(jobcat);
    EXPECT_EQ(domain("legend", &bar), "domain_gender");
}

TEST_F(Categories, CategoryValueIsTheFirstRelabelToTheLabelInTheFirstFormat) {
    // Worked cases: "Clerks" gives "2", the earlier of 2 and 3. "Staff" gives "" because its first
    // relabel has an empty from. "Bosses" gives "" because it is only in the second format.
    // "clerks" gives "" because case counts.
    GrxFormat& first = jobcat.addFormat();
    relabel(first, "", "Staff");
    relabel(first, "1", "Staff");
    relabel(first, "2", "Clerks");
    relabel(first, "3", "Clerks");
    relabel(jobcat.addFormat(), "4", "Bosses");
    struct Row {
        const XMLCh* role;
        const char* label;
        const char* value;
    } rows[] = {{u"x", "Clerks", "2"}, {u"x", "clerks", ""}, {u"x", "Bosses", ""}, {u"x", "Staff", ""},
                {u"legend", "Clerks", ""}, {u"y", "Clerks", ""}};
    for (const Row& row : rows)
        EXPECT_EQ(probe.getCategoryValue(graph, row.role, ChartString(row.label)).toUTF8(), row.value)
            << u8(row.role) << " " << row.label;
    // On x a cluster variable answers instead of the element's variable.
    CTVariableType& gender = *byId<CTVariableType>(chart, "var_gender");
    relabel(gender.addFormat(), "f", "Women");
    // Before the dimension has a cluster variable, the gender label is unknown on x.
    EXPECT_EQ(probe.getCategoryValue(graph, u"x", ChartString("Women")).toUTF8(), "");
    byId<GrxDimension>(chart, "dim_x")->setClusterVariable(gender);
    EXPECT_EQ(probe.getCategoryValue(graph, u"x", ChartString("Women")).toUTF8(), "f");
    // Once the cluster variable answers, the element's jobcat labels are no longer found on x.
    EXPECT_EQ(probe.getCategoryValue(graph, u"x", ChartString("Clerks")).toUTF8(), "");
}

} // namespace
