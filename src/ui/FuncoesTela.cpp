/*
 * Gives screens a shared look and a few common services: striped grids, title colours, button
 * pictures, a colour chooser, help pages, a birthday reminder and a focus highlight. Colours come
 * from the TDados of the current ContextoSistema when both exist, and otherwise from the TDados
 * defaults and the application palette. Pictures are read from the "figuras" folder under the
 * program folder, with a theme icon as fallback. The colour chooser and the two help openers are
 * replaceable functions kept in function-local statics. While unset, the chooser and the manual
 * fall back to Qt's dialog and desktop services, but online help has no fallback and warns the
 * user.
 */
#include "ui/FuncoesTela.h"

#include "ui/EventosGrade.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesBanco.h"
#include "core/TDados.h"
#include "base/Prompter.h"
#include "ui/AparenciaPrograma.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QPalette>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QUrl>

namespace {

// Sets the role in all three groups, so the colour stays the same when the window loses focus or
// the widget is disabled.
void pintaTodosOsGrupos(QPalette &palette, QPalette::ColorRole role, const QColor &cor)
{
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(g, role, cor);
}


// A folder set in the context wins; with no context, or an empty folder there, the executable's
// own directory is used.
QString pastaPrograma()
{
    if (ContextoSistema::existe() && !ContextoSistema::atual().pastaPrograma.isEmpty())
        return ContextoSistema::atual().pastaPrograma;
    return QCoreApplication::applicationDirPath();
}

// Returned by reference so that the setter can assign through it; it starts empty, which callers
// test before calling it.
EscolhedorDeCor &escolhedorDeCor()
{
    static EscolhedorDeCor escolhedor;
    return escolhedor;
}

AbridorDeEndereco &abridorDeEndereco()
{
    static AbridorDeEndereco abridor;
    return abridor;
}

// A button picture as the old toolkit read it: the colour of its bottom-left pixel is
// transparent, and a strip of two to four squares holds the normal picture first and the
// disabled one second.
QIcon iconeDaFigura(const QImage &imagem)
{
    // Needs a non-null image: both this pixel and the remainder below depend on a height above
    // zero. CarregaFigura checks that first.
    const QColor transparente = imagem.pixelColor(0, imagem.height() - 1);
    int partes = 1;
    if (imagem.width() % imagem.height() == 0) {
        // A 64x16 strip gives 4 parts of 16 pixels; an 80x16 one would give 5, so it is taken as a
        // single picture, as is 24x16, whose width is not a multiple of its height.
        partes = imagem.width() / imagem.height();
        if (partes < 1 || partes > 4)
            partes = 1;
    }
    const int largura = imagem.width() / partes;
    auto parte = [&](int i) {
        QPixmap pm = QPixmap::fromImage(imagem.copy(i * largura, 0, largura, imagem.height()));
        // Every pixel of that colour turns transparent, inside the drawing as well as around it.
        pm.setMask(pm.createMaskFromColor(transparente));
        return pm;
    };
    QIcon icone(parte(0));
    // With a single picture Qt derives the disabled look from the normal one. Third and fourth
    // squares are not used.
    if (partes >= 2)
        icone.addPixmap(parte(1), QIcon::Disabled);
    return icone;
}

} // namespace

QColor paraQColor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------- striped grids

GradeZebradaDelegate::GradeZebradaDelegate(const QColor &CorDBGrid, const QColor &CorSelecao, QObject *parent)
    : QStyledItemDelegate(parent), m_corDBGrid(CorDBGrid), m_corSelecao(CorSelecao)
{
}

// Rows 0, 2 and 4 get the grid colour and rows 1, 3 and 5 white.
QColor GradeZebradaDelegate::corDaLinha(int row, const QColor &CorDBGrid)
{
    // Row 0 is record 1.
    return row % 2 == 0 ? CorDBGrid : QColor(Qt::white);
}

void GradeZebradaDelegate::pintaCelula(QStyleOptionViewItem &option, int row) const
{
    // A cell that has the focus without being selected is painted as selected too, so the current
    // cell shows in the selection colour.
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        option.state |= QStyle::State_Selected;
        option.showDecorationSelected = true;
        pintaTodosOsGrupos(option.palette, QPalette::Highlight, m_corSelecao);
        pintaTodosOsGrupos(option.palette, QPalette::HighlightedText,
                           QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    } else {
        // Replaces any background or text colour the model supplied. The text is forced to black
        // because a palette with light text would be unreadable on the white rows.
        option.backgroundBrush = corDaLinha(row, m_corDBGrid);
        pintaTodosOsGrupos(option.palette, QPalette::Text, Qt::black);
    }
}

void GradeZebradaDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call must come first: it fills the option from the model and would otherwise
    // overwrite the stripe colours.
    QStyledItemDelegate::initStyleOption(option, index);
    pintaCelula(*option, index.row());
}

void PintaGradeZebrada(QAbstractItemView &grid)
{
    QColor corDBGrid = paraQColor(TDados::corPadraoDBGrid());
    QColor corSelecao = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    if (ContextoSistema::existe()) {
        // A context may exist with no dados; the defaults above then stay in force.
        if (const TDados *dados = ContextoSistema::atual().dados) {
            corDBGrid = paraQColor(dados->CorDBGrid);
            corSelecao = paraQColor(dados->CorSelecao);
        }
    }
    PintaGradeZebrada(grid, corDBGrid, corSelecao);
}

void PintaTituloGrade(QTableView &grid)
{
    Cor titulo = TDados::corPadraoDBGridTit();
    if (ContextoSistema::existe()) {
        if (const TDados *dados = ContextoSistema::atual().dados)
            titulo = dados->CorDBGridTit;
    }
    // Replaces any style sheet already set on this header. The colour is written as hexadecimal,
    // so red 0, green 128, blue 255 becomes #0080ff.
    grid.horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(paraQColor(titulo).name()));
}

void PintaPainelTitulo(QWidget &painel)
{
    Cor titulo = TDados::corPadraoTitulo();
    if (ContextoSistema::existe()) {
        if (const TDados *dados = ContextoSistema::atual().dados)
            titulo = dados->CorTitulo;
    }
    const QColor fundo = paraQColor(titulo);
    QPalette p = painel.palette();
    p.setColor(QPalette::Window, fundo);
    // Lightness runs from 0 to 255: navy (0, 0, 128) has 64 and gets white text, light grey (192,
    // 192, 192) has 192 and gets black.
    p.setColor(QPalette::WindowText, fundo.lightness() < 128 ? Qt::white : Qt::black);
    painel.setPalette(p);
    // Without this a plain child widget does not paint its Window colour, and the new background
    // would not show.
    painel.setAutoFillBackground(true);
}

void PintaGradeZebrada(QAbstractItemView &grid, const QColor &CorDBGrid, const QColor &CorSelecao)
{
    // The grid is the parent of the new delegate, so it is destroyed with the grid. Calling this
    // again is how changed colours are applied: the delegate keeps copies, and the earlier striped
    // one, also a child of the grid, is released. A delegate with another parent is left to its
    // owner.
    QAbstractItemDelegate *anterior = grid.itemDelegate();
    grid.setItemDelegate(new GradeZebradaDelegate(CorDBGrid, CorSelecao, &grid));
    // The view does not delete the delegate it replaces; the grid's own default one goes.
    if (anterior && anterior->parent() == &grid)
        anterior->deleteLater();
}

// ---------------------------------------------------------------- button pictures

QString CaminhoFigura(const QString &Arquivo)
{
    QString nome = Arquivo;
    // Accepts names written with Windows separators: "botoes\gravar.bmp" becomes
    // "figuras/botoes/gravar.bmp" under the program folder.
    nome.replace(u'\\', u'/');
    return QDir(pastaPrograma()).filePath(QStringLiteral("figuras/") + nome);
}

bool ExisteFigura(const QString &Arquivo)
{
    // Tells only that the path exists; a file that cannot be decoded as a picture still passes,
    // and CarregaFigura then uses the fallback icon.
    return QFileInfo::exists(CaminhoFigura(Arquivo));
}

void CarregaFigurasBotoes(QAbstractButton *Primeiro, QAbstractButton *Anterior, QAbstractButton *Proximo,
                          QAbstractButton *Ultimo, QAbstractButton *Incluir, QAbstractButton *Alterar,
                          QAbstractButton *Excluir, QAbstractButton *Gravar, QAbstractButton *Cancelar)
{
    struct Figura {
        QAbstractButton *botao;
        const char *arquivo;
        const char *tema;
        QStyle::StandardPixmap reserva;
    };
    const Figura figuras[] = {
        {Primeiro, "primeiro.bmp", "go-first", QStyle::SP_MediaSkipBackward},
        {Anterior, "menosUm.bmp", "go-previous", QStyle::SP_MediaSeekBackward},
        {Proximo, "maisUm.bmp", "go-next", QStyle::SP_MediaSeekForward},
        {Ultimo, "ultimo.bmp", "go-last", QStyle::SP_MediaSkipForward},
        {Incluir, "incluir.bmp", "list-add", QStyle::SP_FileDialogNewFolder},
        {Alterar, "alterar.bmp", "document-edit", QStyle::SP_FileDialogDetailedView},
        {Excluir, "excluir.bmp", "edit-delete", QStyle::SP_TrashIcon},
        {Gravar, "gravar.bmp", "document-save", QStyle::SP_DialogSaveButton},
        {Cancelar, "cancelar.bmp", "dialog-cancel", QStyle::SP_DialogCancelButton},
    };
    // A screen without one of these buttons passes null for it. The check belongs here because
    // CarregaFigura uses its button unconditionally.
    for (const Figura &f : figuras)
        if (f.botao)
            CarregaFigura(f.botao, QString::fromLatin1(f.arquivo), QString::fromLatin1(f.tema), f.reserva);
}

void CarregaFigura(QAbstractButton *Botao, const QString &Arquivo, const QString &Tema, QStyle::StandardPixmap Reserva)
{
    const QImage imagem(CaminhoFigura(Arquivo));
    // A missing or unreadable picture must not stop the screen from opening.
    Botao->setIcon(imagem.isNull() ? figuraDoTema(Tema, Reserva) : iconeDaFigura(imagem));
}

// ---------------------------------------------------------------- colour chooser

void setEscolhedorDeCor(EscolhedorDeCor escolhedor)
{
    // Setting an empty function brings Qt's own dialog back.
    escolhedorDeCor() = std::move(escolhedor);
}

QColor EscolheCor(QWidget *Dono, const QColor &CorAtual)
{
    const QColor escolhida = escolhedorDeCor() ? escolhedorDeCor()(Dono, CorAtual)
                                               : QColorDialog::getColor(CorAtual, Dono);
    // A cancelled dialog returns an invalid colour, so the current one is kept; the caller cannot
    // tell this from choosing the same colour again.
    return escolhida.isValid() ? escolhida : CorAtual;
}

// ---------------------------------------------------------------- help

void setAbridorDeEndereco(AbridorDeEndereco abridor)
{
    abridorDeEndereco() = std::move(abridor);
}

void ChamaManual(const QString &Assunto)
{
    const QString base = ContextoSistema::existe() ? ContextoSistema::atual().EnderecoAjuda : QString();
    bool aberto = false;
    if (!base.isEmpty()) {
        // The topic is appended directly, so the base must already end in whatever separator it
        // needs. Encoding keeps spaces and accents intact: "Nota Fiscal" becomes "Nota%20Fiscal".
        const QUrl endereco(base + QString::fromLatin1(QUrl::toPercentEncoding(Assunto)), QUrl::TolerantMode);
        if (endereco.isValid())
            aberto = abridorDeEndereco() ? abridorDeEndereco()(endereco) : QDesktopServices::openUrl(endereco);
    }
    // An empty base, an invalid address and an opener that reports failure all end in this one
    // warning.
    if (!aberto)
        AvisaAjudaIndisponivel();
}

void AvisaAjudaIndisponivel()
{
    Prompter::current().warning(QStringLiteral("O aplicativo de Ajuda não pode ser encontrado.\r"
                                               "Provavelmente ele não está instalado.\r"
                                               "Entre em contato com o administrador do sistema."));
}

void MostraAjudaOnline(const QString &)
{
}

namespace {

AbridorAjudaOnline &abridorAjudaOnline()
{
    static AbridorAjudaOnline abridor;
    return abridor;
}

} // namespace

void setAbridorAjudaOnline(AbridorAjudaOnline abridor)
{
    abridorAjudaOnline() = std::move(abridor);
}

void AjudaOnlineEm(const QUrl &endereco)
{
    // The tests run left to right, so the opener is called only when it is set and the address is
    // valid and absolute. A base without a scheme gives a relative address and ends in the
    // warning.
    if (!endereco.isValid() || endereco.isRelative() || !abridorAjudaOnline() || !abridorAjudaOnline()(endereco))
        AvisaAjudaIndisponivel();
}

void AjudaOnline(const QString &topico)
{
    const QString base = ContextoSistema::existe() ? ContextoSistema::atual().EnderecoAjuda : QString();
    if (base.isEmpty()) {
        AvisaAjudaIndisponivel();
        return;
    }
    AjudaOnlineEm(QUrl(base + QString::fromLatin1(QUrl::toPercentEncoding(topico)), QUrl::TolerantMode));
}

// ---------------------------------------------------------------- birthdays

void LembreteAniversariantes(QDate hoje)
{
    QString lista;
    for (const Aniversariante &a : AniversariantesDoDia(hoje))
        lista += a.nome + u'\r' + QStringLiteral("Departamento: ") + a.departamento + u'\r';
    if (lista.isEmpty())
        return;
    // repaint() draws at once, whereas update() would wait for the event loop, so the window is up
    // to date before the message is requested.
    if (QWidget *janela = QApplication::activeWindow())
        janela->repaint();
    Prompter::current().information(QStringLiteral("Lembrete! Aniversariantes na data de hoje!\rUsuários do Sistema:\r")
                                    + lista);
}

void PintaAoFocar(QWidget &caixa, const QColor &cor)
{
    // The palette is captured once, here. One set on the box later is lost at its next focus
    // change, since both branches start from this copy.
    const QPalette normal = caixa.palette();
    // The box is captured by reference, so the listener must not run after the box is destroyed.
    new Escuta(&caixa, [&caixa, normal, cor](QEvent *e) {
        if (e->type() == QEvent::FocusIn) {
            QPalette p = normal;
            p.setColor(QPalette::Base, cor);
            caixa.setPalette(p);
        } else if (e->type() == QEvent::FocusOut) {
            caixa.setPalette(normal);
        }
        return false;
    });
}
