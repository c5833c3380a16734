// Value lines that set species, coefficients, the temperature table and the
// run values, and the names a value line accepts.
#include <string>

#include "rdckc_fixture.h"

namespace rdckctest {
namespace {

TEST_F(BlockTest, SpeciesSetAndAdded) {
    // A leading + adds to the value reached so far: 0.05 + 0.02 = 0.07, while O3 gets 0.1 on top
    // of zero.
    block("NO2 0.05\n+NO2 0.02\n+O3 0.1\n.INT\n");
    EXPECT_FLOAT_EQ(s().model.C(NO2), 0.07f);
    EXPECT_FLOAT_EQ(s().model.C(O3), 0.1f);
    EXPECT_EQ(s().run.NERR, 0);
}

TEST_F(BlockTest, HashForcesCoefficient) {
    s().names.CONAM(FNO) = "NO";  // a coefficient with a species' name
    block("NO 0.5\n.INT\n");
    EXPECT_EQ(s().model.C(NO), 0.5f);
    EXPECT_EQ(s().model.COEF(FNO), 0.1f);
    // Without # the species is taken when both tables hold the name. With # the line goes to the
    // coefficient, and C(NO) is back at 0.0 because a concentration set in one block does not
    // carry into the next.
    block("#NO 0.5\n.INT\n");
    EXPECT_EQ(s().model.C(NO), 0.0f);
    EXPECT_EQ(s().model.COEF(FNO), 0.5f);
    block("#FNOX 1\n.INT\n");
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed(" ** COEFFICIENT OR SPECIES NAME NOT FOUND."));
}

TEST_F(BlockTest, CoefficientEcho) {
    block("DILUT 2.0E-3\n.INT\n");
    EXPECT_EQ(s().model.COEF(DILUT), 2.0e-3f);
    EXPECT_TRUE(listed(" OLD COEF =  1.000E-03")) << listing_text();
}

TEST_F(BlockTest, InternalCoefficientCountsButApplies) {
    // IINT1 marks SUMY as internal. The value is still stored and counts as one error, but the
    // general message for a bad line must not follow.
    s().model.IINT1 = SUMY;
    block("SUMY 3.0\n.INT\n");
    EXPECT_EQ(s().model.COEF(SUMY), 3.0f);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed(" ** COEF(SUMY    ) IS SUPOSSED TO BE SET INTERNALLY ONLY."));
    EXPECT_FALSE(listed(" *** ERROR IN READING RUN CONDITIONS ***"));
}

TEST_F(BlockTest, TemperatureTableCoefficient) {
    block("YOH 0.5 0.6\n.INT\n");
    EXPECT_EQ(s().model.VTCO(1, 1), 0.5f);
    EXPECT_EQ(s().model.VTCO(1, 2), 0.6f);
    // COEF is interpolated between the two table values at the run temperature, here halfway: (0.5
    // + 0.6) / 2 = 0.55.
    EXPECT_FLOAT_EQ(s().model.COEF(YOH), 0.55f);
    EXPECT_TRUE(listed(" OLD VTCO VALUES =  0.700     0.900    ")) << listing_text();
    // Too few fields: the first value is taken, the line is bad.
    block("YOH 0.75\n.INT\n");
    // The first field is stored before the missing second one is noticed, so the table is left
    // with 0.75 and the earlier 0.6.
    EXPECT_EQ(s().model.VTCO(1, 1), 0.75f);
    EXPECT_EQ(s().model.VTCO(1, 2), 0.6f);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed(" ** ERROR DECODING  T-VARYING PARAMETER"));
}

TEST_F(BlockTest, TableChangeHoldsForLaterCalculations) {
    block("KWALL 4.0E-4 6.0E-4\n.INT\n");
    EXPECT_FLOAT_EQ(s().model.COEF(KWALL), 5.0e-4f);
    block(".INT\n");
    EXPECT_FLOAT_EQ(s().model.COEF(KWALL), 5.0e-4f);
    EXPECT_FLOAT_EQ(s().model.RK(R9), 5.0e-4f);
}

TEST_F(BlockTest, Temperature) {
    const float rk3 = s().model.RK(R3);
    block(".TEMPERATURE 310\n.INT\n");
    EXPECT_EQ(s().run.TEMP, 310.0f);
    EXPECT_EQ(s().model.COEF(TEMPK), 310.0f);
    EXPECT_NE(s().model.RK(R3), rk3);
    EXPECT_TRUE(listed(" OLD TEMP =  300.0")) << listing_text();
    // A bare block brings back the default 300 K, and RK(R3) must then return to exactly its old
    // value.
    block(".INT\n");
    EXPECT_EQ(s().run.TEMP, 300.0f);
    EXPECT_EQ(s().model.RK(R3), rk3);

    // A temperature that is not positive is a bad line.
    for (const char* line : {".TEM 0", ".TEM -10", "TEMPK 0", "#TEMPK -1"}) {
        SCOPED_TRACE(line);
        block(std::string(line) + "\n.INT\n");
        EXPECT_EQ(s().run.NERR, 1);
        EXPECT_EQ(s().run.TEMP, 300.0f);
        EXPECT_EQ(s().model.RK(R3), rk3);
        s().run.NERR = 0;
    }

    // A model without a temperature coefficient.
    s().model.ITEMP = 0;
    // Cleared so that the checks below see the messages of this block alone.
    listing.clear();
    block(".TEM 310\n.INT\n");
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_EQ(s().run.TEMP, 300.0f);
    EXPECT_TRUE(listed(" **CAN'T VARY TEMPERATURE WITH THIS MODEL**"));
    EXPECT_FALSE(listed(" *** ERROR IN READING RUN CONDITIONS ***"));
}

TEST_F(BlockTest, Times) {
    s().run.T0 = 10;
    // .TEND+ adds to the T0 in force when its line is read: 10 + 60 = 70, and the later .T0 30
    // does not move it. With the lines the other way round, as in the next block, the end is 30 +
    // 60 = 90.
    block(".TEND+ 60\n.T0 30\n.DPRN 5\n.INT\n");
    EXPECT_EQ(s().run.TEND, 70.0f);
    EXPECT_EQ(s().run.T0, 30.0f);
    EXPECT_EQ(s().run.DPRN, 5.0f);
    block(".T0 30\n.TEND+ 60\n.INT\n");
    EXPECT_EQ(s().run.TEND, 90.0f);
    block(".TEND 400\n.TSTART 480\n.UVFAC 0.5\n.INT\n");
    EXPECT_EQ(s().run.TEND, 400.0f);
    EXPECT_EQ(s().run.TSTART, 480.0f);
    EXPECT_EQ(s().run.UVFAC, 0.5f);
    EXPECT_EQ(s().run.NERR, 0);
}

TEST_F(BlockTest, RunValueMessages) {
    struct Case {
        const char* line;
        int nerr;
        const char* message;
    } cases[] = {
        {".LAT 40", 0, " ** .LAT INPUT IGNORED **"},
        {".DEC 10", 0, " ** .DEC INPUT IGNORED **"},
        {".O3STRAT 1", 0, " ** .O3STRAT INPUT IGNORED **"},
        {".DILUTION 0.01", 0, nullptr},
        {".XYZ 1", 1, " ** UNRECOGNIZED \".\" COMMAND **"},
        {"NOTHING 1", 1, " ** COEFFICIENT OR SPECIES NAME NOT FOUND."},
        {"NO2 ABC", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        s().run.NERR = 0;
        listing.clear();
        block(std::string(c.line) + "\n.INT\n");
        EXPECT_EQ(s().run.NERR, c.nerr);
        if (c.message) {
            EXPECT_TRUE(listed(c.message)) << listing_text();
        }
    }
    // The ignored .LAT line must leave the latitude as it was; the same line takes effect below
    // once VARYHV is set.
    EXPECT_EQ(s().run.LAT, 34.06f);
    block(".DILUTION 0.01\n.INT\n");
    EXPECT_EQ(s().model.COEF(DILUT), 0.01f);

    s().run.VARYHV = true;
    block(".LAT 40\n.DEC 10\n.INT\n");
    EXPECT_EQ(s().run.LAT, 40.0f);
    EXPECT_EQ(s().run.DEC, 10.0f);

    // IDIL = 0 means the model has no dilution coefficient, so the command that worked above is an
    // error now.
    s().model.IDIL = 0;
    s().run.NERR = 0;
    block(".DIL 0.01\n.INT\n");
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed("** DILUTION INPUT ILLEGAL **"));
}

TEST_F(BlockTest, NamesAValueLineAccepts) {
    struct Case {
        const char* name;
        bool known;
    } cases[] = {
        {"NO2", true},     {"+NO2", true},    {"#DILUT", true},  {"KWALL", true},   {"K(R3)", true},
        {"K(R1)", true},   {"P(R1)", true},   {"P(R3)", false},  {"K(R7)", false},  {"KP2(R6)", true},
        {"KP9(R6)", false}, {"KP4(R3)", false}, {".TEND", true},  {".TEM", true},    {".LAT", false},
        {".O3S", false},   {".XYZ", false},   {"NOTHING", false}, {"", false},
    };
    // R3 has three parameters and R6 eight, so KP4(R3) and KP9(R6) are refused. .LAT and .O3S
    // count as unknown here, in step with the value lines that are ignored in the test above.
    for (const auto& c : cases) EXPECT_EQ(boxmodel::value_name_known(s(), c.name), c.known) << c.name;
    s().model.IINT1 = SUMY;
    // An internal coefficient is refused as a name, although a value line for it still stores the
    // value.
    EXPECT_FALSE(boxmodel::value_name_known(s(), "SUMY"));
}

}  // namespace
}  // namespace rdckctest
