#pragma once

// The purchasing reports the main menu opens: "Compras por Tipo", "&Lista de Fornecedores" and
// "Preços por Fornecedores".
void RegistraTelasRelatoriosCompras();
