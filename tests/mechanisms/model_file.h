#pragma once
// A reader of the parts of a generated model file that the mechanism tests
// need: class sizes, names, coefficient defaults, photolysis types, reaction
// types, rate constants and reaction texts.
#include <string>
#include <vector>

namespace mechtest {

struct ModelFile {
    int NSPEC = 0, NACT = 0, NCONST = 0, NBUILD = 0, N2C = 0, NRXN = 0, NCO = 0, ICOEF1 = 0, HIGH = 0, NPHOTK = 0;
    int NPARM = 0, NLTEMP = 0, NVTPTS = 0, NVTCO = 0;
    std::vector<std::string> species;   // all species, class order
    std::vector<float> c0;              // defaults of the constant species
    std::vector<std::string> coef_names;
    std::vector<float> coef_defaults;   // named coefficients
    std::vector<float> constants;       // COEF(ICOEF1..HIGH)
    std::vector<int> iphk;              // COEF index of each photolysis type
    std::vector<std::string> phot_names;
    std::vector<std::vector<double>> absorption;  // per type: wavelength, value, wavelength, value, ...
    std::vector<int> ktype;             // per reaction
    std::vector<float> rk;              // per reaction, at the default temperature
    std::vector<std::string> text;      // per reaction, first text line
    int IFACT() const { return NCONST + NBUILD + N2C + 1; }
    int IFSS() const { return NCONST + NBUILD + N2C + NACT + 1; }
    int NSS() const { return NSPEC - NCONST - NBUILD - N2C - NACT; }
    int index_of(const std::string& name) const;  // 1-based species index, 0 when absent
};

ModelFile read_model_file(const std::string& path);

}  // namespace mechtest
