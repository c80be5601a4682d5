#pragma once

#include "data/Decimal.h"

#include <QObject>
#include <QString>

#include <vector>

class DestinoLinhasDocumento;
class TDados;

// The confirmation of an exit by barcode before it is printed ("Leitor de Código de Barras"):
// the exit's kits and lines that have no barcode yet; each reading confirms one of them by
// keeping the reading as its barcode. Kits are confirmed first ("P" and the kit number), then
// lines (a product number, a product barcode, or a traceability label, which fills the first
// line of its product through the exit's own line sink and rules).
//
//   TLeitorCodigoBarras2 c(saida, dados);
//   c.Abre(codsaida);
//   c.Incluir("P12");              // the first pending kit 12 takes "P12"
//   c.Pendente();                  // false once everything is confirmed
class TLeitorCodigoBarras2 : public QObject {
    Q_OBJECT
public:
    TLeitorCodigoBarras2(DestinoLinhasDocumento &saida, TDados &dados, QObject *parent = nullptr);

    struct KitPendente {
        qint64 sequencia = 0;
        qint64 kit = 0;
        QString descricao;
        Decimal quantidade;
    };
    struct LinhaPendente {
        qint64 sequencia = 0;
        qint64 produto = 0;
        QString nome;
        Decimal quantidade;
    };
    const std::vector<KitPendente> &Kits() const { return m_kits; }
    const std::vector<LinhaPendente> &Linhas() const { return m_linhas; }

    // Reads the exit's unconfirmed kits and lines.
    void Abre(qint64 codsaida);
    bool Pendente() const { return !m_kits.empty() || !m_linhas.empty(); }
    // Which list the next reading serves.
    bool ServeKits() const { return !m_kits.empty(); }
    QString Legenda() const;

    // "&Incluir"; a refusal is thrown and nothing is confirmed.
    void Incluir(const QString &leitura);

signals:
    void mudou();

private:
    DestinoLinhasDocumento &m_saida;
    TDados &m_dados;
    qint64 m_codsaida = 0;
    std::vector<KitPendente> m_kits;
    std::vector<LinhaPendente> m_linhas;
    void confirma(const char *tabela, qint64 sequencia, const QString &leitura);
    void preencheEtiqueta(const QString &leitura);
};
