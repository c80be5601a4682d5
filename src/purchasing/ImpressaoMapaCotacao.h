#pragma once

#include "report/ExportResult.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QString>

#include <functional>

class TDados;
class Transaction;

// The quotation map of one quotation, as the quotation screen's map button produces it: the
// first product page set always (when the quotation has lines), the second to fourth when its
// quotes come from more than 7, 14 or 21 suppliers, then the service map when it has service
// lines. Each page set is previewed, printed straight away ("Direto p/ Impressora"), or, in
// archive mode, written as a PDF file ("MAPA DE COTAÇÃO<n>(parteK).pdf" in `pasta`) and stored
// among the quotation's documents ("CONTACAO<n>") of the images database. A part whose file
// could not be written is not stored, the user is told why, and the next part follows. The
// service map is only ever previewed.
//
// The screen sets `saida` (how a document is previewed or printed) once, and `wSalvaNoGED`
// before a run that archives; that request ends with the run.
//
//   ImpressaoMapaCotacao mapa(sgbd.TransZelva(), sgbd.TransImagens());
//   mapa.saida = [this](ReportDocument doc, bool imprimir) { ... };
//   mapa.Imprime(numero, {.semEstoques = CheckBox3->isChecked()});
class ImpressaoMapaCotacao {
public:
    struct Opcoes {
        bool direto = false; // "Direto p/ Impressora"
        bool semEstoques = false; // "Imprimir sem Estoques"
        bool semFornecedor = false; // "Sem fornecedor"
        bool nomeCompleto = false; // "Exibir Nome Completo"
    };
    // `imagens` may be null when the installation keeps no documents: archiving then stores
    // nothing and says so.
    ImpressaoMapaCotacao(Transaction &zelva, Transaction *imagens, TDados *dados = nullptr);

    std::function<void(ReportDocument documento, bool imprimir)> saida;
    // Archive the product page sets instead of printing them (this run only).
    bool wSalvaNoGED = false;
    // The folder of the archived files; the program's folder when empty.
    QString pasta;
    // The day the consumption period ends; today when not set.
    QDate Hoje;

    // Produces the map of quotation `numero`; returns the number of product page sets produced.
    // Database errors propagate and end the run.
    int Imprime(qint64 numero, const Opcoes &opcoes);

    // The first page set as a blank price form (no supplier names, prices or totals; the
    // stock headings as `opcoes` says), written to the PDF file `arquivo`: what a supplier is
    // sent to fill in. Neither printed nor stored.
    ExportResult ExportaFormulario(qint64 numero, const Opcoes &opcoes, const QString &arquivo);

    // "MAPA DE COTAÇÃO" + number + "(parteK)": the stored document's name.
    static QString NomeDocumento(qint64 numero, int parte);
    // The archived file of part `parte` (1-4) in `pasta`.
    QString Arquivo(qint64 numero, int parte) const;

private:
    void prepara(class TListaTP &parte, qint64 numero, const Opcoes &opcoes) const;
    void arquiva(class TListaTP &parte, qint64 numero, int k);

    Transaction &m_zelva;
    Transaction *m_imagens;
    TDados *m_dados;
};
