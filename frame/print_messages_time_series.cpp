// The time-series routines' print messages, indexed by message number.
#include "frame/print_messages.h"

namespace zor {

// Entries 2 to 9 and 10 to 17 run in parallel, eight apart: entry 2 prints phi with a series
// number, a long before the double, and entry 10 prints phi with the double alone. Taking the
// wrong one of a pair would misread the arguments. In both runs the phi text opens with a blank
// line and the constant text ends with one, which sets the block off when printed in order.
// Entries 24, 25 and 27 leave their line open; entries 22, 26 and 28 start with four spaces and
// end in a newline, so they can fill the right-hand column.
const char *const g13_print_messages[kG13PrintMessageCount] = {
    /* 0 */ ": Dummy message for Chapter g13\n",
    /* 1 ZM_ITC_S_D */ "ZM_ITC_S_D: Iter =%4ld     Residual =%15.6e     Objf =%15.6e\n",
    /* 2 ZM_PHI_SER */ "ZM_PHI_SER: \nphi        series %3ld%15.6e\n",
    /* 3 ZM_THETA_SER */ "ZM_THETA_SER: theta      series %3ld%15.6e\n",
    /* 4 ZM_SPHI_SER */ "ZM_SPHI_SER: sphi       series %3ld%15.6e\n",
    /* 5 ZM_STHETA_SER */ "ZM_STHETA_SER: stheta     series %3ld%15.6e\n",
    /* 6 ZM_OMEGA_SI_SER */ "ZM_OMEGA_SI_SER: omega/si   series %3ld%15.6e\n",
    /* 7 ZM_OMEGA_SER */ "ZM_OMEGA_SER: omega      series %3ld%15.6e\n",
    /* 8 ZM_DELTA_SER */ "ZM_DELTA_SER: delta      series %3ld%15.6e\n",
    /* 9 ZM_CONST_SER */ "ZM_CONST_SER: constant   series %3ld%15.6e\n\n",
    /* 10 ZM_PHI */ "ZM_PHI: \nphi                  %15.6e\n",
    /* 11 ZM_THETA */ "ZM_THETA: theta                %15.6e\n",
    /* 12 ZM_SPHI */ "ZM_SPHI: sphi                 %15.6e\n",
    /* 13 ZM_STHETA */ "ZM_STHETA: stheta               %15.6e\n",
    /* 14 ZM_OMEGA_SI */ "ZM_OMEGA_SI: omega/si             %15.6e\n",
    /* 15 ZM_OMEGA */ "ZM_OMEGA: omega                %15.6e\n",
    /* 16 ZM_DELTA_G13 */ "ZM_DELTA_G13: delta                %15.6e\n",
    /* 17 ZM_CONST_G13 */ "ZM_CONST_G13: constant             %15.6e\n\n",
    /* 18 ZM_REQ_WA */ "ZM_REQ_WA: \n\nThe required minimum dimension of wa is %6ld\n",
    /* 19 ZM_REQ_MWA */ "ZM_REQ_MWA: \n\nThe required minimum dimension of mwa is %6ld\n",
    /* 20 ZM_FUNCT_TITLE */ "ZM_FUNCT_TITLE: \nParameters to %s\n____________________\n\n",
    /* 21 ZM_NUM_NSERIES */ "ZM_NUM_NSERIES: nseries...................... %3ld\n\n",
    /* 22 ZM_CFIXED_G13BEC_VAL */ "ZM_CFIXED_G13BEC_VAL:     cfixed.....................%s\n",
    /* 23 ZM_CFIXED_G13BJC_VAL */ "ZM_CFIXED_G13BJC_VAL: cfixed.....................%s\n",
    /* 24 ZM_LIKELIHOOD */ "ZM_LIKELIHOOD: criteria.....%s",
    /* 25 ZM_G13BEC_ALPHA */ "ZM_G13BEC_ALPHA: alpha...................%9.2e",
    /* 26 ZM_G13BEC_BETA */ "ZM_G13BEC_BETA:     beta....................%9.2e\n",
    /* 27 ZM_G13BEC_DELTA */ "ZM_G13BEC_DELTA: delta...................%9.2e",
    /* 28 ZM_G13BEC_GAMMA */ "ZM_G13BEC_GAMMA:     gamma...................%9.2e\n",
    /* 29 ZM_G13BEC_PRINT_LEVEL */ "ZM_G13BEC_PRINT_LEVEL: print_level..%s\n",
    /* 30 ZM_G13BEC_OUTFILE */ "ZM_G13BEC_OUTFILE: outfile................ %9s\n\n",
    /* 31 ZM_G13BEC_ITER */ "ZM_G13BEC_ITER: \n\nThe number of iterations carried out is %4ld\n\n",
    /* 32 ZM_G13BEC_SOLN_TITLE */ "ZM_G13BEC_SOLN_TITLE: The final values of the parameters and their standard deviations are\n"
        "\n"
        "   i            para[i]                 sd\n",
    /* 33 ZM_G13BEC_SOLN */ "ZM_G13BEC_SOLN: %4ld%20.6f%20.6f\n",
    /* 34 ZM_G13BEC_RESD */ "ZM_G13BEC_RESD: \n\nThe residual sum of squares =  %15.6e\n\n",
    /* 35 ZM_G13BEC_FUNCT_VAL */ "ZM_G13BEC_FUNCT_VAL: The objective function =  %15.6e\n\n",
    /* 36 ZM_G13BEC_DF */ "ZM_G13BEC_DF: The degrees of freedom = %8.2f\n",
    /* 37 */ "",
};

}  // namespace zor
