#pragma once

// Lets the quotation screen hand a supplier's answered price sheet to the clients and
// suppliers register, which reads it into that supplier's quotes for the quotation.
void InstalaImportacaoCotacao();
