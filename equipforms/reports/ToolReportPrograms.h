#pragma once

// The program of the employee tool detail ledger, which the summary and the stock report open on
// a row.
constexpr int ProgIdToolDetailReport = 320023;
