#pragma once
// A mechanism as the generator sees it after reading and checking its
// definition file: species in class order, named coefficients, generated
// constants, reactions with their rate-constant types, photolysis types,
// the coefficient temperature table and the derived-coefficient statements.
// Every index here is the one the generated code and the model file use.
#include <string>
#include <vector>

namespace zelp {

// Capacities of the box model that a build must respect.
constexpr int MAXNS = 140;     // species
constexpr int MAXACT = 64;     // active species
constexpr int MAXBU = 30;      // build-up species
constexpr int MAXRXN = 400;    // reactions
constexpr int MAXPHK = 24;     // photolysis types
constexpr int MAXCO = 920;     // named coefficients, the three light coefficients included
constexpr int ICOEF1 = 921;    // first generated constant
constexpr int MAXCOEF = 1070;  // highest COEF index
constexpr int MAXPAR = 1200;   // rate parameters
constexpr int MAXLT = 40;      // entries of the temperature-table list
constexpr int MAXVTCO = 50;    // temperature-varying coefficients
constexpr int MAXVTPTS = 4;    // their table temperatures
constexpr int MAXPHPTS = 1000; // absorption points of one photolysis type
constexpr int LIGHT_COEFS = 3; // appended by the loader when the light follows the sun

enum class SpeciesClass { constant, buildup, unclassed, active, steady };

struct Species {
    std::string name;
    SpeciesClass cls = SpeciesClass::active;
    double value = 0.0;  // default value (constant species only)
    int line = 0;
    int index = 0;       // position in C
    int class_index = 0; // position within its class (Y(j), SS(k), BLDUP's OUT(j))
};

struct Coefficient {
    std::string name;
    double value = 0.0;
    int line = 0;
};

// A factor that is 1, a named coefficient or a generated constant.
struct Factor {
    int coef = 0;  // COEF index; 0 means 1
};

// A reactant: a species (index in C) or a coefficient standing for a concentration.
struct Reactant {
    bool is_coef = false;
    int index = 0;
};

struct Product {
    int species = 0;  // index in C
    Factor yield;
};

struct Reaction {
    std::string label;
    std::string text;  // printable reaction
    int line = 0;
    std::vector<Reactant> reactants;
    std::vector<Product> products;
    int ktype = 3;
    double rk = 0.0;            // rate constant at the default temperature (the factor for type 1)
    std::vector<double> par;    // type 4: A, EA, B; type 5: eight values; type 6: table temperatures
    std::vector<int> refs;      // type 0/1: the shared reaction; type 6: the table's reactions
    int ipar = 0;
    int phot = 0;               // type 7: photolysis type
    Factor phot_yield;          // type 7: further factor
    int coef = 0;               // type 8: coefficient index
    int steady = 0;             // index in C of its steady-state reactant, 0 = none
};

struct PhotolysisType {
    std::string name;
    int coef = 0;  // COEF index of its rate
    std::vector<double> wavelength, value;
};

// CONSTR: either COEF(target) = sum of terms (multiplier times a product of
// coefficients), or C(target) = C(target) + C(source) * COEF(coef).
struct ConstrTerm {
    double multiplier = 1.0;
    std::vector<int> coefs;
};
struct ConstrStatement {
    bool species = false;
    int target = 0;
    std::vector<ConstrTerm> terms;
    int source = 0, coef = 0;
};

struct Mechanism {
    std::string model;  // build name
    std::string title;
    double temperature = 300.0, t300 = 300.0;
    bool light_species = false;  // light factor C(1) instead of COEF(4)
    std::vector<Species> species;  // in class order
    int nconst = 0, nbuild = 0, n2c = 0, nact = 0, nss = 0;
    std::vector<Coefficient> coefs;  // COEF(1..NCO)
    std::vector<double> constants;   // COEF(ICOEF1...)
    int idil = 0, itemp = 0, ivol = 0, iint1 = 0, idilv = 0, indva = 0, ispm = 0;
    std::vector<PhotolysisType> phot;
    std::vector<Reaction> reactions;
    std::vector<double> par;
    std::vector<int> ltemp;
    std::vector<double> vtt;
    std::vector<int> ivtco;
    std::vector<std::vector<double>> vtco;
    std::vector<ConstrStatement> constr;

    int highest_constant() const { return ICOEF1 - 1 + static_cast<int>(constants.size()); }
    int ifact() const { return nconst + nbuild + n2c + 1; }
    int ifss() const { return ifact() + nact; }
    int ifbu() const { return nconst + 1; }
};

}  // namespace zelp
