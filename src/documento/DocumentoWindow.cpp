#include "documento/DocumentoWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

const QString DocumentoWindow::PerguntaDigitado = QStringLiteral("Deseja Gravar Registro?");

// Watches the window's own show and close from outside its class, so a window that handles
// those events itself still keeps what was typed.
class GuardaDigitado : public QObject {
public:
    explicit GuardaDigitado(DocumentoWindow *janela) : QObject(janela), m_janela(janela) {}

    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (alvo != m_janela)
            return false;
        if (e->type() == QEvent::Show) {
            m_janela->embrulhaImpressao();
        } else if (e->type() == QEvent::Close && !m_janela->liberaDigitado()) {
            e->ignore();
            return true;
        }
        return false;
    }

private:
    DocumentoWindow *m_janela;
};

DocumentoWindow::~DocumentoWindow()
{
    // The children outlive the window's own part while QWidget deletes them; their last events
    // (a grid losing the focus) must reach no filter of a window that is going.
    for (QObject *filho : findChildren<QObject *>())
        filho->removeEventFilter(this);
}

void DocumentoWindow::ligaDocumento(Dataset &cabecalho, AcoesCadastro *acoes)
{
    m_cabecalho = &cabecalho;
    m_acoes = acoes;
    installEventFilter(new GuardaDigitado(this));
    connect(&cabecalho, &Dataset::stateChanged, this, [this, &cabecalho] {
        mostraEstado();
        mostraDados();
        if (!isVisible())
            return;
        // A record begun, or an edit, by typing into a box of the header leaves the user typing
        // there: the keys after the first are that box's.
        if (FieldBinder::boxBeginningARecord())
            return;
        if (cabecalho.state() == Dataset::State::Insert)
            aoIncluir();
        else if (cabecalho.state() == Dataset::State::Edit)
            aoAlterar();
    });
    connect(&cabecalho, &Dataset::currentRowChanged, this, [this] { mostraDados(); });
    connect(&cabecalho, &Dataset::rowChanged, this, [this] { mostraDados(); });
    connect(&cabecalho, &Dataset::reset, this, [this] { mostraDados(); });
    if (acoes)
        connect(acoes, &AcoesCadastro::mudou, this, [this] { mostraEstado(); });
}

// The screens give the print action its step while they are built, some after ligaDocumento:
// by the first show every one has.
void DocumentoWindow::embrulhaImpressao()
{
    if (m_impressaoEmbrulhada || !m_acoes || !m_acoes->imprimir)
        return;
    m_impressaoEmbrulhada = true;
    m_acoes->imprimir = [this, imprime = std::move(m_acoes->imprimir)] {
        gravaDigitado();
        imprime();
    };
}

std::vector<Dataset *> DocumentoWindow::pendentes() const
{
    std::vector<Dataset *> todos;
    if (m_cabecalho)
        todos.push_back(m_cabecalho);
    for (const DBGrid *g : findChildren<DBGrid *>())
        if (g->datasetModel() && g->datasetModel()->dataset())
            todos.push_back(g->datasetModel()->dataset());
    std::vector<Dataset *> lista;
    for (Dataset *d : todos) {
        if (std::find(lista.begin(), lista.end(), d) != lista.end() || !d->active())
            continue;
        // What is still in a box or a grid's open cell goes into the record first: a cell typed
        // on a browsed line puts that line in edit only as the cell gives its text up.
        emit d->updateRecord();
        if (d->isEditing() && d->modified())
            lista.push_back(d);
    }
    return lista;
}

void DocumentoWindow::gravaDigitado()
{
    for (Dataset *d : pendentes()) {
        if (!d->isEditing())
            continue;
        // The header is saved as its own save action does it, with the screen's rules.
        if (d == m_cabecalho && m_acoes && m_acoes->habilitada(AcoesCadastro::Salvar))
            m_acoes->executa(AcoesCadastro::Salvar);
        else
            d->post();
    }
}

bool DocumentoWindow::liberaDigitado()
{
    bool libera = false;
    ::protege([this, &libera] {
        std::vector<Dataset *> lista = pendentes();
        if (lista.empty()) {
            libera = true;
            return;
        }
        const int r = Prompter::current().message(Prompter::Kind::Confirmation, PerguntaDigitado,
                                                  Prompter::Yes | Prompter::No | Prompter::Cancel);
        if (r == Prompter::mrYes) {
            gravaDigitado();
            libera = true;
        } else if (r == Prompter::mrNo) {
            // The lines before the header they hang on.
            for (auto it = lista.rbegin(); it != lista.rend(); ++it)
                if ((*it)->isEditing())
                    (*it)->cancel();
            libera = true;
        }
    });
    return libera;
}

void DocumentoWindow::keyPressEvent(QKeyEvent *e)
{
    if (enterComoTab && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}
