// The fast path of the shortest form. It proves the digits of two common kinds of value with a
// few exact operations, integers below 2^53 and values with at most two decimals below 2^46
// (what the report's percentage usually is), and gives up on everything else by returning
// nullptr. A value it accepts is itself within its interval of a decimal that no other candidate
// with as few digits can approach, so it never has to decide an exact tie. It is kept for the
// report's percentage, which costs far fewer instructions this way than by the exact method
// (bench/README.md, Number texts, rows "shortest, ours" and "shortest, exact").
#pragma once

// Writes the shortest digits of a finite magnitude above zero and returns the end (at most 20
// characters), or returns nullptr without a proof.
char* shortest_fast(double magnitude, char* out);
