#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class Database;
class Transaction;

// Rows that name a row of a register (a supplier, a cost centre, a unit...), wherever they are.
// Each database lists its own columns that name a register in USOS_CADASTRO (register table,
// the register's column they name, table, column, the words for one and many); a register row
// is deleted only while no database has a row naming it. One reading for every register:
//
//   const auto usos = contaUsosDoCadastro(Tabela.transaction(), outrosBancos, QStringLiteral("CADASTRO"),
//                                         [&](const QString &campo) { return Tabela.fieldByName(campo).value(); });
//   if (!usos.empty()) ... textoUsosDoCadastro(usos)   // "5 entradas e 1 pedido de compra"
struct UsoDoCadastro {
    QString tabela;
    QString coluna;
    QString singular;
    QString plural;
    qint64 quantidade = 0;
};

// Counts, per naming table, the rows that name the row of `cadastro` whose columns hold the
// values `valor` returns (an invalid value names nothing). `unidade` is the deletion's own unit
// of work, read first; each database of `outros` that is not `unidade`'s is read in a read of
// its own. A database without the list is skipped. Only the tables with rows are returned, in
// each database's order.
std::vector<UsoDoCadastro> contaUsosDoCadastro(Transaction &unidade, const std::vector<Database *> &outros,
                                               const QString &cadastro,
                                               const std::function<QVariant(const QString &campo)> &valor);

// "1 entrada", "5 entradas e 2 estoques", "3 entradas, 1 saída e 2 estoques".
QString textoUsosDoCadastro(const std::vector<UsoDoCadastro> &usos);
