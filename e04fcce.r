
Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02

Parameters to e04fcc
--------------------

Number of residuals...........  2    Number of variables...........  2

optim_tol............... 1.05e-08    linesearch_tol.......... 5.00e-01
step_max................ 1.00e+05    max_iter................       50
print_level.........Zor_Soln_Iter    machine precision....... 1.11e-16
outfile.................e04fcce.r

Memory allocation:
s.......................      Zor
v.......................      Zor    tdv.....................        2

Results from e04fcc:
-------------------

Iteration results:

  Itn  Nfun   Objective   Norm g   Norm x   Norm (x(k-1)-x(k))   Step
   0     3    2.4200e+01  2.3e+02  1.6e+00
   1     9    2.2895e+01  2.1e+02  1.3e+00       2.4e-01        4.6e-02
   2    15    2.1577e+01  1.9e+02  1.1e+00       2.3e-01        5.0e-02
   3    21    2.0244e+01  1.7e+02  9.6e-01       2.2e-01        5.4e-02
   4    27    1.8892e+01  1.5e+02  8.0e-01       2.1e-01        5.9e-02
   5    33    1.7518e+01  1.3e+02  6.6e-01       1.9e-01        6.6e-02
   6    39    1.6117e+01  1.1e+02  5.4e-01       1.8e-01        7.4e-02
   7    45    1.4683e+01  9.4e+01  4.5e-01       1.7e-01        8.4e-02
