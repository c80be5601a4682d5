#pragma once

#include "base/Prompter.h"
#include "documento/NavegacaoDocumento.h"
#include "ui/AcoesCadastro.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

class Dataset;
class Transaction;

// What every header-and-lines screen does the same way: its header dataset and its line
// datasets, the header's integer key and the generator that numbers it, and the toolbar's
// actions over them. A screen derives from it, says how a document is opened (`abre`), states
// where its lifecycle differs in its `politica` (set in its constructor) and keeps only what is
// its own: a filter or windows for the navigator, what a new header gets when saved, the checks
// before a delete, or a whole action where its rule differs. The handlers keep their names
// (Incluir, Alterar, Gravar, Cancelar, Excluir, Navega, IrParaCodigo).
//
// The defaults:
//  - while the header is being added or edited, include, edit, delete, navigation and go-to do
//    nothing (save or cancel first);
//  - Incluir: opens the header empty when it is closed and appends;
//  - Alterar: edits the header when a document is shown;
//  - Gravar: posts the header being added or edited, after antesDeGravar;
//  - Cancelar: as `politica` says (by default the lines being edited, then the header, then the
//    last document is shown); depoisDeCancelarCabecalho runs once the header was cancelled;
//  - EntraNasLinhas: a header being added or edited is saved first where `politica` says so;
//  - Excluir: asks perguntaExclusao (OK/Cancel, or Yes/No with exclusaoSimNao), runs
//    antesDeExcluir (which refuses by recusa()) and apaga(), by default the header alone (the
//    schema cascades the lines), then depoisDeExcluir: shows the last document;
//  - Navega(1..4): first, previous, next, last through navegacao(); last finding nothing goes
//    to VaiParaUltimo; a line being edited is posted first where `politica` says so;
//  - VaiParaUltimo: the generator's number when it passes the filter, else the highest within
//    the navigator's window below it, else the highest there is; none opens the header empty;
//  - IrParaCodigo: the "Ir Para" box; a number not found (or not let through by the filter) is
//    told with textoNaoEncontrado and the last document is shown.
//
//   class TCad_X : public Documento {
//   public:
//       explicit TCad_X(Transaction &tr) : Documento(X1, {&X2}, {"X1", "NUMERO", "GEN_X1"}), X1(tr), X2(tr)
//       {
//           politica.cancela = Politica::Cancela::MaisInterno;
//           politica.gravaCabecalhoNasLinhas = true;
//       }
//       Dataset X1, X2;
//   protected:
//       void abre(qint64 numero) override { ... X1.setParam("NUMERO", numero); X1.open(); ... }
//   };
class Documento : public QObject {
    Q_OBJECT
public:
    // The header's table, its integer key column and the generator that numbers it.
    struct Chave {
        QString tabela;
        QString campo;
        QString generator;
    };

    // Where a screen's lifecycle differs from the defaults, stated as data.
    struct Politica {
        // What Cancelar undoes.
        enum class Cancela {
            Tudo,        // every line being edited, then the header
            MaisInterno, // the first line being edited alone; with none, the header
            Cabecalho,   // the header alone; the lines stay as they are
        };
        // Where Cancelar lands. MaisInterno lands only once it cancelled the header.
        enum class Destino {
            Ultimo,       // the last document (VaiParaUltimo)
            Fica,         // the document shown stays
            UltimoSeNovo, // the last document when a new header was cancelled; else it stays
            Gerado,       // the generator's number when it exists (whatever the filter), else
                          // the last document
        };
        Cancela cancela = Cancela::Tudo;
        Destino destino = Destino::Ultimo;
        // The lines in the order cancel looks at them, when not that of the lines given.
        std::vector<Dataset *> ordemCancela;
        // Lines belong to a stored header: entering them (EntraNasLinhas) saves a header being
        // added or edited first.
        bool gravaCabecalhoNasLinhas = false;
        // A navigation step first posts the line being edited.
        bool gravaLinhaAoNavegar = false;
    };

    // `cabecalho` and `linhas` may be members of the screen not built yet: they are only kept
    // (defineLinhas gives lines built after the base). Cancelar looks at the lines in the order
    // given unless politica.ordemCancela states another; politica.cancela says which of them it
    // undoes before the header.
    Documento(Dataset &cabecalho, std::vector<Dataset *> linhas, Chave chave, QObject *parent = nullptr);
    ~Documento() override;

    virtual void Incluir();
    virtual void Alterar();
    virtual void Gravar();
    virtual void Cancelar();
    virtual void Excluir();
    // The four navigation buttons by Tag: 1 first, 2 previous, 3 next, 4 last.
    virtual void Navega(int tag);
    virtual void IrParaCodigo();
    // The user enters the lines (their grid, a button that adds to them): the header is saved
    // first where the policy says so. True when the header is stored (neither added nor edited).
    bool EntraNasLinhas();
    // Shows `numero`; one not found (or not let through by the filter) is told with
    // textoNaoEncontrado and the last document is shown.
    void IrPara(qint64 numero);
    virtual void VaiParaUltimo();

    // The document shown; 0 for none or a new one not yet saved.
    qint64 NumeroMostrado() const;
    // Shows `numero` when it exists and passes the navigator's filter; false otherwise.
    virtual bool Mostra(qint64 numero);
    // The generator's current value (the last number given out); 0 without a generator.
    qint64 UltimoGerado() const;
    // The status line's text for the header's state: "Incluindo...", "Editando..." or
    // "Navegando...".
    static QString TextoEstado(Dataset::State s);

    // The toolbar's navigation, include, edit, save, cancel, delete and go-to call the actions
    // above; what a screen adds (audit, print, its own buttons) it sets after this.
    void ligaAcoes(AcoesCadastro &acoes);
    // The toolbar's actions over the header, made as a child of the document with the user's
    // rights in `programa` (printing, with `imprimeComInclusao`, going with the right to include
    // instead of its own) and wired by ligaAcoes().
    AcoesCadastro *criaAcoes(const QString &programa, bool imprimeComInclusao = false);

    const Chave &chave() const { return m_chave; }
    // Whether the header is being added or edited.
    bool editando() const;

protected:
    // Opens the header (and what hangs on it) on document `numero`; 0 opens it empty.
    virtual void abre(qint64 numero) = 0;
    // The navigator over the key: table, key, generator, abre() and the datasets held still
    // while a step reopens them; a screen adds its filter, windows and end warnings.
    virtual NavegacaoDocumento navegacao();
    // Before the header being added or edited is posted (the hour it was saved, a refusal).
    virtual void antesDeGravar() {}
    // After the question and before the delete: a refusal by recusa() keeps the document.
    virtual void antesDeExcluir() {}
    // Deletes the document shown: the header, whose lines the schema cascades. A screen whose
    // lines must go one by one (their triggers give the stock back) or with a stamp first
    // deletes them here, in one unit of work; whatever it throws keeps the document shown.
    virtual void apaga();
    // After the delete: the last document is shown; a screen whose whole list stays open keeps
    // the row the delete left.
    virtual void depoisDeExcluir() { VaiParaUltimo(); }
    // Right after Cancelar cancelled the header (`novo`: it was being added), before it lands:
    // what the screen shows again or resets with it.
    virtual void depoisDeCancelarCabecalho(bool novo) { Q_UNUSED(novo); }

    // Opens the header on document `numero` through its select's parameter `parametro`, and the
    // lines not open yet (they follow the header as its details); what else a screen shows with
    // the document its abre() reads after this.
    void abreDocumento(const QString &parametro, qint64 numero);
    // The one value of `sql` with `params` bound, on the header's transaction; none for NULL.
    std::optional<qint64> numeroDaConsulta(const QString &sql, const QVariantMap &params = {}) const;
    // Lines that belong to a member built after the base (a screen's own lines object).
    void defineLinhas(std::vector<Dataset *> linhas) { m_linhas = std::move(linhas); }
    // A column of the header shown (or being typed), as trimmed text; empty when none is.
    QString campoCabecalho(const char *campo) const;
    // The same as a whole number; 0 when none is shown or the column is empty.
    qint64 inteiroCabecalho(const char *campo) const;
    // The datasets a step holds still: the header, then the lines.
    std::vector<Dataset *> datasets() const;
    Transaction &transacao() const;

    Politica politica;
    QString perguntaExclusao = QStringLiteral("Deseja apagar o Registro?");
    // The delete question asked as Yes/No (Yes deletes) rather than OK/Cancel.
    bool exclusaoSimNao = false;
    QString textoNaoEncontrado = QStringLiteral("Registro não Encontrado!");
    Prompter::Kind tipoNaoEncontrado = Prompter::Kind::Warning;

private:
    Dataset &m_cabecalho;
    // The toolbar's actions wired to this document (ligaAcoes), if any.
    QPointer<AcoesCadastro> m_acoes;
    std::vector<Dataset *> m_linhas;
    Chave m_chave;
};
