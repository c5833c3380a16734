// A .VARYCO block end to end: a step dilution and a temperature that rises
// linearly, which moves the wall loss through its temperature table.
#include <cmath>

#include "e2e_fixture.h"

namespace {

using e2e::TinyRun;

TEST_F(TinyRun, VaryingDilutionAndTemperature) {
    model_here();
    // O3 alone is lost by dilution and the wall only:
    //   DILUT 1E-3 up to minute 30, 4E-3 after; TEMPK 280 K at 0 to 320 K at 60,
    //   so KWALL = 1E-4 + 2E-4 t/60 and ln O3(60) = -(0.15 + 0.012).
    write_file("RUN5.INT",
               "VARYING RUN\nEPS 1E-6\nSAVE\n.\nO3 1.0\n.VARYCO\nC#DILUT\n0 1E-3\n30 4E-3\nL#TEMPK\n0, 280\n60, 320\n#END\n"
               ".TEND 60\n.DPR 30\n.INT\n");
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    EXPECT_EQ(e2e::file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    const std::string listing = e2e::slurp("RUN5.OUT");
    const std::string head = " TYPE NAME        ";
    std::string columns;
    for (int i = 0; i < 5; ++i) columns += "     TIME    VALUE    ";
    EXPECT_TRUE(has(listing, "\r\n TIME-VARYING COEFFICIENTS INPUT:\r\n" + head.substr(0, 10) + "        " + columns + "\r\n"
                                 " CON DILUT             0.00   1.000E-03     30.00   4.000E-03\r\n"
                                 " LIN TEMPK             0.00    280.         60.00    320.    \r\n"))
        << listing;
    EXPECT_FALSE(exists("VCO.TMP"));
    // O3 is the third active species: its value in the output blocks at 0, 30 and 60.
    const auto lines = e2e::split_lines(listing);
    std::vector<double> o3;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].rfind(" T = ", 0) == 0) o3.push_back(std::stod(lines[i + 2].substr(38, 10)));
    ASSERT_EQ(o3.size(), 3u);
    EXPECT_EQ(o3[0], 1.0);
    EXPECT_NEAR(o3[1], std::exp(-(0.03 + 0.003 + 0.0015)), 2e-3);
    EXPECT_NEAR(o3[2], std::exp(-(0.15 + 0.012)), 2e-3);
}

}  // namespace
