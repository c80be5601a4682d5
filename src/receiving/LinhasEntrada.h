#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>

class Dataset;
class Field;
class QObject;
class Transaction;

// The lines (ENTRA2) of the entry shown: their defaults, the product's and the prices' field
// rules, the guards before a line changes (a transfer's lines, a balance a change would leave
// negative) and the writes after one is saved or deleted (last purchase prices, location,
// sanitary log). It holds only the lines' own state; the screen owns the header and both
// datasets, installs these rules once and adds after them what concerns the whole entry (its
// totals). Lives as long as the screen whose datasets' parent `dono` is.
//
//   LinhasEntrada linhas(tr, entrada.Entra1, entrada.Entra2, entrada.NumEstoque, {numero}, &entrada);
//   linhas.monta();
//   entrada.Entra2.afterPost.add(&entrada, ...); // the entry's totals
class LinhasEntrada {
public:
    // What the lines ask of the screen: the entry shown, or the number a new one expects.
    struct Tela {
        std::function<qint64()> numero;
    };

    LinhasEntrada(Transaction &tr, Dataset &cabecalho, Dataset &linhas, const QString &estoque, Tela tela,
                  QObject *dono);
    LinhasEntrada(const LinhasEntrada &) = delete;
    LinhasEntrada &operator=(const LinhasEntrada &) = delete;

    // The lines' own fields and rules on the lines dataset.
    void monta();

    // Package total (QUANTIDADE x PRECOCOMPRA) and unit total (FATOR x UNITARIO x QUANTIDADE),
    // both to 2 places: what the line's "Total" shows.
    static Decimal TotalCaixa(Decimal quantidade, Decimal precoCompra);
    static Decimal TotalUnitario(Decimal fator, Decimal unitario, Decimal quantidade);
    // The header's entry type (first character), empty without a header.
    static QString TipoEntrada(const Dataset &cabecalho);

    // ---------------------------------------------------------------- options
    // Installation parameters the screen reads on creation and activation.
    QString xconferencia, xlocalizaProduto, cc11, LogSanitaria;
    QString xchecarValorZeradoEntrada, xchecaValorTransEntrada;
    // A controlled product or antibiotic must give batch, expiry and brand.
    bool buscalote = false;
    // The lines' "NEB" is shown: a product's public code comes into the line.
    bool codPublico = false;
    // Installation option: products blocked for movement in a stock may still come in.
    bool RestritosAceitos = false;
    // The "* Especial *" lines page is the active one (transfer lines may then be changed).
    bool PaginaEspecialAtiva = false;

    // ---------------------------------------------------------------- state of the line being changed
    // Pending change of the current line: "I", "A" or "D" (labels the sanitary log).
    QString EstadoRegistro;
    // The line before a change or delete: product and units (QUANTIDADE x FATOR, exact).
    qint64 produtoAntigo = 0;
    Decimal QuantidadeAntiga;
    Decimal qtde_antiga;
    qint64 numero_antiga = 0;
    QString xControlado;

    // True when the pending change of the current line would leave a stock negative (the
    // warning has been shown).
    bool ChecaSaldoAlteracaoItem();

    // ---------------------------------------------------------------- grid tools
    // F4: a product by its public code becomes the line's; false when none has it.
    bool BuscaCodPublico(const QString &codigo);
    // "Gerar Estoque": counted quantities become the received ones where none was typed.
    void GerarEstoqueClick();
    // Double-click on the status panel: unit prices from the current line on, to 4 places.
    void ArredondaUnitariosClick();

    // ---------------------------------------------------------------- lines another document gives
    // One line as the other document had it: the product first, then its values in the order
    // they are written.
    struct Copiada {
        QVariant produto;
        QList<QPair<QString, QVariant>> campos;
    };
    // Appends and saves `linhas` one by one through the lines' own saving, their field rules
    // quiet and no batch, expiry or brand asked for: they come as the other document had them.
    // A refusal cancels the line being written and keeps those saved before it.
    void acrescentaCopiadas(const QList<Copiada> &linhas);

    // While it lives, the line rules' field rules stay quiet: a copy fills a line as it came.
    class RegrasQuietas {
    public:
        explicit RegrasQuietas(LinhasEntrada &linhas) : m_n(linhas.m_regrasInternas) { ++m_n; }
        ~RegrasQuietas() { --m_n; }
        RegrasQuietas(const RegrasQuietas &) = delete;
        RegrasQuietas &operator=(const RegrasQuietas &) = delete;

    private:
        int &m_n;
    };

    // While the screen defers its totals, each product's latest purchase price is kept and
    // written once when the last deferral ends with `grava`, or dropped without it. Deferrals
    // nest.
    void adiaUltimasCompras() { ++m_comprasAdiadas; }
    void retomaUltimasCompras(bool grava);

private:
    QString tipoEntrada() const { return TipoEntrada(m_cabecalho); }
    void guardaTransferencia();
    void aplicaTotaisLinha(const Decimal &total);
    void AfterInsert(Dataset &ds);
    void BeforeEdit(Dataset &ds);
    void AfterEdit(Dataset &ds);
    void BeforeDelete(Dataset &ds);
    void AfterDelete(Dataset &ds);
    void BeforePost(Dataset &ds);
    void AfterPost(Dataset &ds);
    void NUMEROValidate(Field &f);
    void FATORValidate(Field &f);
    void QUANTIDADEValidate(Field &f);
    void PRECOCOMPRAValidate(Field &f);
    void UNITARIOValidate(Field &f);
    void VALIDADEValidate(Field &f);
    void LOCALIZACAOValidate(Field &f);
    void gravaLogSanitario(const QVariant &chave, const QString &status, qint64 produto, const Decimal &quantidade);

    // A saved line's last purchase price for the product and its stock row. While deferred only
    // each product's latest price is kept: the lines of one entry share its date, so the last
    // one wins either way, and a batch of lines no longer writes the same rows once per line.
    struct UltimaCompra {
        QDate data;
        Decimal unitario;
    };
    void gravaUltimaCompraProduto(qint64 produto, const UltimaCompra &compra);
    void gravaUltimaCompraEstoque(int stok, qint64 produto, const UltimaCompra &compra);
    void gravaUltimasComprasAdiadas();

    Transaction &m_tr;
    Dataset &m_cabecalho;
    Dataset &m_linhas;
    const QString &m_estoque;
    Tela m_tela;
    QObject *m_dono;
    // Depth of the line rules' own writes (defaults, derived prices): no field rule runs.
    int m_regrasInternas = 0;
    QVariant m_sequenciaExcluida;
    int m_comprasAdiadas = 0;
    std::map<qint64, UltimaCompra> m_ultCompraProduto;
    std::map<std::pair<int, qint64>, UltimaCompra> m_ultCompraEstoque;
};
