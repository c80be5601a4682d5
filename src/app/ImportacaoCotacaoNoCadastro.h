#pragma once

// Lets the quotation screen hand a supplier's answered price sheet to the clients and
// suppliers register, which reads it into that supplier's quotes for the quotation.
void InstalaImportacaoCotacao();

// Lets the purchase order screen's new-supplier button bring up the same register on a new
// supplier, which returns to the order once that supplier is saved.
void InstalaCadastroFornecedorNoPedido();
