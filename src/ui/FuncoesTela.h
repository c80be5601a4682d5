#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStyle>
#include <QStyledItemDelegate>

#include <functional>

class Cor;
class QAbstractButton;
class QAbstractItemView;
class QTableView;
class QUrl;
class QWidget;

// Small helpers that give the screens their common look: striped grids, the pictures of the
// register toolbar buttons, the colour chooser, the help launcher and the birthday reminder.

// A colour of the company's settings as the widgets take it.
QColor paraQColor(const Cor &c);

// ---------------------------------------------------------------- striped grids

// Cell drawing of a striped grid: rows of odd record number (the first, third, ...) in the
// company's stripe colour, the others white, in black text; a selected or focused cell in the
// selection colour with the system's highlighted-text colour. Installed on a grid as its item
// delegate by PintaGradeZebrada(grid); other delegates of the grid (check-box columns) ask it
// for the same colours through pintaCelula().
class GradeZebradaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GradeZebradaDelegate(const QColor &CorDBGrid, const QColor &CorSelecao, QObject *parent = nullptr);

    const QColor &CorDBGrid() const { return m_corDBGrid; }
    const QColor &CorSelecao() const { return m_corSelecao; }

    // Gives a cell of `row` (0-based) the stripe or selection colours.
    void pintaCelula(QStyleOptionViewItem &option, int row) const;

    // The background of an unselected row (0-based): CorDBGrid for record 1, 3, ..., else white.
    static QColor corDaLinha(int row, const QColor &CorDBGrid);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QColor m_corDBGrid;
    QColor m_corSelecao;
};

// Stripes the grid in the company's grid colours (the central data module's CorDBGrid and
// CorSelecao; light grey and the system highlight when the program has none loaded).
void PintaGradeZebrada(QAbstractItemView &grid);
void PintaGradeZebrada(QAbstractItemView &grid, const QColor &CorDBGrid, const QColor &CorSelecao);

// Paints the grid's title row in the company's grid-title colour (CorDBGridTit; the default
// title colour when the program has none loaded).
void PintaTituloGrade(QTableView &grid);
// Fills the panel with the company's title colour (CorTitulo; the default when the program has
// none loaded), its text in white or black, whichever reads on it.
void PintaPainelTitulo(QWidget &painel);
// The box takes `cor` as its background while it has the focus.
void PintaAoFocar(QWidget &caixa, const QColor &cor);

// ---------------------------------------------------------------- button pictures

// Loads the pictures of the nine register buttons from the "figuras" folder beside the
// executable: "primeiro.bmp", "menosUm.bmp", "maisUm.bmp", "ultimo.bmp", "incluir.bmp",
// "alterar.bmp", "excluir.bmp", "gravar.bmp", "cancelar.bmp". A null button is skipped.
// A picture that is missing or unreadable gives its button the icon theme's picture for the
// action (figuraDoTema): the screen being created goes on.
void CarregaFigurasBotoes(QAbstractButton *Primeiro, QAbstractButton *Anterior, QAbstractButton *Proximo,
                          QAbstractButton *Ultimo, QAbstractButton *Incluir, QAbstractButton *Alterar,
                          QAbstractButton *Excluir, QAbstractButton *Gravar, QAbstractButton *Cancelar);

// One button's picture from the "figuras" folder, read as CarregaFigurasBotoes reads its
// nine; a missing or unreadable file gives the icon theme's `Tema` (or `Reserva`).
void CarregaFigura(QAbstractButton *Botao, const QString &Arquivo, const QString &Tema, QStyle::StandardPixmap Reserva);

// True when "figuras/" + `Arquivo` exists in the program's folder.
bool ExisteFigura(const QString &Arquivo);
// The path of a picture of the "figuras" folder.
QString CaminhoFigura(const QString &Arquivo);

// ---------------------------------------------------------------- colour chooser

// The colour the user picks, or `CorAtual` when the dialog is cancelled.
QColor EscolheCor(QWidget *Dono, const QColor &CorAtual);

// What EscolheCor shows: returns the chosen colour, or an invalid QColor when cancelled. The
// default is the standard colour dialog; tests install their own. An empty function restores
// the default.
using EscolhedorDeCor = std::function<QColor(QWidget *dono, const QColor &corAtual)>;
void setEscolhedorDeCor(EscolhedorDeCor escolhedor);

// ---------------------------------------------------------------- help

// Opens the on-line help on a topic: the help base address (ContextoSistema::EnderecoAjuda)
// followed by the topic, in the system's browser. Without an address, or when it cannot be
// opened, warns that the help application cannot be found.
void ChamaManual(const QString &Assunto);
// The warning that no help could be opened.
void AvisaAjudaIndisponivel();

// How ChamaManual opens an address; true when it was opened. The default is the desktop's
// browser; an empty function restores it.
using AbridorDeEndereco = std::function<bool(const QUrl &endereco)>;
void setAbridorDeEndereco(AbridorDeEndereco abridor);

// The help hook of several screens' help buttons: it shows nothing.
void MostraAjudaOnline(const QString &Assunto);

// The help buttons that open the on-line help window (TAjudaOnline): the help base address
// (ContextoSistema::EnderecoAjuda) followed by `topico`, or `endereco` itself, shown in that
// window. Without a help address or a window, warns that the help cannot be found.
void AjudaOnline(const QString &topico);
void AjudaOnlineEm(const QUrl &endereco);
// How the help window is shown; true when it was. src/app points it at the main window's one
// help window; an empty function leaves the help unavailable.
using AbridorAjudaOnline = std::function<bool(const QUrl &endereco)>;
void setAbridorAjudaOnline(AbridorAjudaOnline abridor);

// ---------------------------------------------------------------- birthdays

// After login: an information box with the active users whose birthday is `hoje`, each with
// the name of the department (users without a department are not listed); nothing without
// any.
void LembreteAniversariantes(QDate hoje = QDate::currentDate());
