#pragma once

#include <QString>

#include <functional>

class Dataset;
class DBGrid;
class QBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

// What the editable detail grids do with their rows, whichever screen holds them.

// Which answer to the delete question lets the row go: only Yes, or anything but No (a box
// dismissed without a button then deletes too).
enum class ApagaQuando { Sim, NaoRecusado };

// Deletes the current row after asking `pergunta` (Yes/No). A row being typed is dropped first,
// unasked; when it was the only one, nothing is left to ask about.
void apagaLinhaPerguntando(Dataset &ds, const QString &pergunta, ApagaQuando regra = ApagaQuando::Sim);

// Puts the current row into edit state for a value chosen in a lookup: the row shown, or a new
// one when there is none; a row already being typed stays as it is.
void editaLinhaAtual(Dataset &ds);

// The lookup of kind `tipo`, preset with the current row's `campo` and started with `inicio`;
// the chosen key goes into `campo` of the current row (see editaLinhaAtual). False when the
// rows are closed or nothing was chosen.
bool escolheNaLinha(QWidget *dono, Dataset &ds, const QString &campo, const QString &tipo, const QString &inicio = {});

// Saves the row a detail grid is typing. A cell editor still open gives its text up with the
// focus first (its own commit would come only after the save); the focus stays in the grid.
void salvaLinhaDaGrade(DBGrid *grade);

// The keys a detail grid shares: Insert begins a row through `novaLinha`, Ctrl+Del deletes the
// current one after asking `pergunta`, Enter saves the row being typed. True when the key was
// taken.
bool teclaDeLinhas(QKeyEvent *event, DBGrid *grade, const std::function<void()> &novaLinha, const QString &pergunta);
// The same keys where the deletion is the screen's own `excluiLinha` (its checks, its question).
bool teclaDeLinhas(QKeyEvent *event, DBGrid *grade, const std::function<void()> &novaLinha,
                   const std::function<void()> &excluiLinha);

// A button of the tool row under a grid, named `nome`, that runs `acao` through protege().
QPushButton *botaoDaGrade(QBoxLayout *ferramentas, QWidget *pai, const QString &texto, const QString &nome,
                          std::function<void()> acao);
