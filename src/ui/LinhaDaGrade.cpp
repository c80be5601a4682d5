/*
 * Row handling shared by the editable detail grids. A grid's key press goes to teclaDeLinhas,
 * which begins, deletes or saves a row of the grid's Dataset, while a value chosen in a lookup
 * reaches the row through escolheNaLinha. The actions behind the keys and the tool buttons run
 * inside protege(), and the Dataset's edit state decides which step applies.
 */
#include "ui/LinhaDaGrade.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "data/Dataset.h"
#include "ui/DBGrid.h"
#include "ui/EventosGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

void editaLinhaAtual(Dataset &ds)
{
    if (ds.isEditing())
        return;
    if (ds.isEmpty())
        ds.append();
    else
        ds.edit();
}

bool escolheNaLinha(QWidget *dono, Dataset &ds, const QString &campo, const QString &tipo, const QString &inicio)
{
    if (!ds.active())
        return false;
    // With no rows there is no current value to read, so the lookup opens without a preset.
    const QVariant atual = ds.isEmpty() ? QVariant() : ds.fieldByName(campo).value();
    const auto escolhido = LookupProvider::current().choose(dono, LookupRequest{tipo, {}, inicio, atual, {}});
    if (!escolhido)
        return false;
    // The row enters edit state only after a choice was made, so a cancelled lookup leaves no
    // blank row appended.
    editaLinhaAtual(ds);
    ds.fieldByName(campo).setValue(*escolhido);
    return true;
}

void apagaLinhaPerguntando(Dataset &ds, const QString &pergunta, ApagaQuando regra)
{
    if (!ds.active() || ds.isEmpty())
        return;
    if (ds.isEditing()) {
        ds.cancel();
        if (ds.isEmpty())
            return;
    }
    const int resposta = Prompter::current().message(Prompter::Kind::Confirmation, pergunta, Prompter::Yes | Prompter::No);
    if (regra == ApagaQuando::Sim ? resposta == Prompter::mrYes : resposta != Prompter::mrNo)
        ds.remove();
}

void salvaLinhaDaGrade(DBGrid *grade)
{
    const QWidget *foco = QApplication::focusWidget();
    // An open cell editor is a child of the viewport. Taking the focus from it makes it hand over
    // its text before post() runs.
    if (foco && grade->viewport()->isAncestorOf(foco))
        grade->setFocus();
    protege([grade] {
        if (Dataset *ds = grade->dataset(); ds && ds->active() && ds->isEditing())
            ds->post();
    });
    grade->setFocus();
}

bool teclaDeLinhas(QKeyEvent *event, DBGrid *grade, const std::function<void()> &novaLinha, const QString &pergunta)
{
    Dataset &ds = *grade->dataset();
    return teclaDeLinhas(event, grade, novaLinha, [&ds, &pergunta] { apagaLinhaPerguntando(ds, pergunta); });
}

bool teclaDeLinhas(QKeyEvent *event, DBGrid *grade, const std::function<void()> &novaLinha,
                   const std::function<void()> &excluiLinha)
{
    Dataset &ds = *grade->dataset();
    const int tecla = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+Insert and a plain Delete are not taken here; they return false like any other key.
    if (tecla == Qt::Key_Insert && !ctrl) {
        protege(novaLinha);
        return true;
    }
    if (tecla == Qt::Key_Delete && ctrl) {
        protege(excluiLinha);
        return true;
    }
    // Enter with no row being typed is left to the caller.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && ds.active() && ds.isEditing()) {
        salvaLinhaDaGrade(grade);
        return true;
    }
    return false;
}

QPushButton *botaoDaGrade(QBoxLayout *ferramentas, QWidget *pai, const QString &texto, const QString &nome,
                          std::function<void()> acao)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // A button that saves the line being typed ("Gravar Item", "Gravar Kit") does itself what
    // leaving the grid would do: the focus coming to it is no leaving (saiuDaGrade), or a
    // refusal would be told twice. Any other (a new line, a delete, a lookup, a print) leaves
    // the line, which is saved first as on any leaving.
    const QString legenda = QString(texto).remove(u'&');
    // The '&' is removed first, so "&Gravar Item" matches as well; the match is case-sensitive.
    if (legenda.startsWith(QStringLiteral("Gravar")))
        b->setProperty(kBotaoDaLinha, true);
    // The lambda owns `acao`, so whatever `acao` refers to must live as long as the button.
    QObject::connect(b, &QPushButton::clicked, b, [acao = std::move(acao)] { protege(acao); });
    ferramentas->addWidget(b);
    return b;
}
