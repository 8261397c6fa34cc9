#pragma once
// `tarvel --print-pdf OUT FILE`: FILE printed as Print prints it, into the
// PDF file OUT, with no display and no window.

// True when the command line asks for it (the option is the first argument).
bool IsPrintPdfCommand(int argc, char **argv);

// Runs the whole program for it, the application object included: 0 when
// written, 1 when FILE cannot be read or OUT cannot be written, 2 for a
// wrong command line.
int RunPrintPdfCommand(int argc, char **argv);
