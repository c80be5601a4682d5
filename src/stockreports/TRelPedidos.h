#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <functional>
#include <optional>

class IniFile;
class TDados;
class Transaction;

// The products the wards requested in a period ("Relação de Produtos Solicitados"): request
// number, date, product and quantity, of one stock and a cost-centre range, optionally of one
// requesting user. The request-list dialog fills a Pedido and calls Prepara, then lays it out.
// The stock prints by its name when config.ini [estoque] "estoque<n>" names it (else the
// installation's designed names, else the number alone).
//
//   TRelPedidos::Pedido p{QDate(2026, 3, 1), QDate(2026, 3, 31), 1, 99, 3};
//   p.usuario = 7;  p.nomeUsuario = "ANA";
//   rel.Prepara(p);
//   ReportDocument doc = rel.prepare();
class TRelPedidos : public Report {
public:
    TRelPedidos(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelPedidos();

    struct Pedido {
        QDate data1, data2;
        int custo1 = 0, custo2 = 0;
        int estoque = 0;
        // The requesting user; none for every user.
        std::optional<int> usuario;
        QString nomeUsuario;
    };
    // Closes `pedidos`, sets its user line, parameters and the captions, and opens it.
    void Prepara(const Pedido &pedido);

    Dataset pedidos;
    QString w_Titulo = QStringLiteral("Relação de Produtos Solicitados");
    QString w_DataInicial, w_DataFinal, w_estoquesc, x_NomeUsuario, w_NomeUsuario;

    // config.ini, where the stocks' names are read; the running program's unless a test sets it.
    std::function<const IniFile *()> Configuracao;

    // The stock as the title prints it: "Estoque = " and its name, or the text unchanged.
    QString NomeEstoque(const QString &estoque) const;

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
