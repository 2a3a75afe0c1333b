#pragma once
// What no ball decides in a Riccati solution with irrational entries: an entry exactly 0, or
// exactly on a 12-digit tie t, beside irrational ones (its ball holds t however narrow it is).
// Each entry is y^T F y / y^T G y in the closed loop's coefficients y (entry_forms.h), and those
// are the elementary symmetric functions of the poles, the roots of the return difference
// (return_difference.h) on the stable side, whose other roots are the poles' mirrors. Choosing one
// root of each pair of a pole not at 0 and its mirror, in each of the 2^m ways, gives the values
// w_c = S (F - t G)(y_c), S = D c^(2n): D clears the forms' denominators and c r is an algebraic
// integer for every root r, so each w_c is one. A field automorphism maps the return difference's
// roots to its roots and a mirror to the mirror of the image, so it permutes the choices: the w_c
// are the roots of a monic polynomial with integer coefficients (and so are those of the choices
// that take as many roots of each irreducible factor as the stable choice does, which an
// automorphism permutes too: only those are formed). Where the stable choice's w_s is
// not 0, it is a root of that polynomial with its factors x taken out, whose constant term is a
// nonzero integer, the product of the w_c not 0: 1 <= |w_s| prod over c != s of max(1, |w_c|). A
// ball of w_s below the reciprocal of that product therefore proves w_s = 0, the entry exactly t
// (G is not 0 at any choice: 1, or the product of the chosen poles not at 0). The bound is of
// integers, not a tolerance; the precision rises until it holds or the ball leaves t.

#include <optional>
#include <vector>

#include "matrix/riccati/entry_forms.h"
#include "matrix/riccati/operands.h"
#include "matrix/riccati/proof.h"
#include "numerics/squarefree_factors.h"

namespace ob::control {

// An irreducible factor of the return difference, primitive with a positive leading coefficient,
// its multiplicity, and the index of the factor whose roots are its roots' mirrors (its own where
// they are).
struct IrreducibleFactor {
  FmpzPoly q;
  int multiplicity;
  std::size_t mirror;
};

class ConjugateEntries {
 public:
  // Nothing where the forms cannot be formed ((A, B) not controllable).
  static rt::Result<std::optional<ConjugateEntries>> of(const RiccatiOperands& o, RiccatiForm form);

  // Every entry of the enclosure whose ball does not decide what it shows, found exactly 0 or
  // exactly on the tie its ball straddles, set to that value; whether any was. The work is
  // charged to the work meter as it runs, within a share of the request's work: past the share
  // the entries not yet found are left as they are; the meter's own refusal is the result.
  rt::Result<bool> settle(RiccatiEnclosure& enclosure, slong prec) const;

 private:
  rt::Status settle_rounds(RiccatiEnclosure& enclosure, slong prec, bool& settled) const;

  RiccatiForm form_ = RiccatiForm::Continuous;
  slong n_ = 0;
  slong zero_poles_ = 0;
  std::vector<IrreducibleFactor> factors_;  // of the return difference without its roots at 0
  Fmpz scale_;                              // c^(2n)
  std::vector<EntryForm> forms_;
};

}  // namespace ob::control
