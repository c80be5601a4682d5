#pragma once

#include "report/ExportResult.h"

class QPrinter;
struct ReportDocument;

// Prints a laid-out report through QPrinter, on the report's paper, one sheet per page.
namespace ReportPrinter {

// On a printer the caller has set up (a print dialog's choice, a PDF printer in tests); a
// document without pages prints nothing.
ExportResult render(const ReportDocument &document, QPrinter &printer);
// On the system's default printer.
ExportResult print(const ReportDocument &document);

} // namespace ReportPrinter
