/*
 * Closes a stock at a date by saving each chosen product's balance and cost in POSICAOESTOQUE, and
 * reopens the latest closing by deleting those rows. Closing also sets lock dates: in PRODSTOK for
 * a numbered stock, in the company row for the general stock, which is number 0 throughout.
 * bbFecharClick validates, then runs fechaEstoque for one stock or for each in turn; bbAbrirClick
 * moves the locks back to the previous closing. The PosicaoEstoque query lists the closings of the
 * stock on show, and alterado is emitted whenever the state a screen displays has changed.
 */
#include "inventory/TTravaEstoque.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {

using Kind = Prompter::Kind;

const QString kSucesso = QStringLiteral("Travamento do Estoque Efetuado com Sucesso!");
const QString kErro = QStringLiteral("Erro na execução do Travamento do Estoque");
// What a stock's lock dates return to when its last closing is reopened.
const QDate kSemFechamento(2000, 1, 1);

// Used for more than messages: fechaEstoque also passes this text to PRODUTOCMU as the closing
// date, so the format cannot be changed for looks alone.
QString curta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The pause of each item of "Limite de uso do Processador".
int pausaDoItem(int indice)
{
    // Values are in milliseconds. The index is not checked here; bbFecharClick tests it against
    // ItensProcesso, so that list and this table must have the same length.
    static const int pausas[] = {0, 1000, 2000, 3000};
    return pausas[indice];
}

} // namespace

TTravaEstoque::TTravaEstoque(TDados &dados, QObject *parent)
    : QObject(parent), PosicaoEstoque(dados.sgbd().TransZelva()), m_dados(dados)
{
    PosicaoEstoque.setObjectName(QStringLiteral("PosicaoEstoque"));
    PosicaoEstoque.setReadOnly(true);
    // A closing has one row per product, so the grouping reduces it to one row per date. The
    // newest comes first, and bbAbrirClick relies on that when it takes the first date as the last
    // closing.
    PosicaoEstoque.setSelectSql(QStringLiteral("SELECT STOK, DATA FROM POSICAOESTOQUE\n"
                                               "WHERE STOK = :STOK\n"
                                               "GROUP BY STOK, DATA\n"
                                               "ORDER BY DATA DESC"));
    // The clock and the pause are held as replaceable functions, so a caller can fix the date or
    // avoid real waiting.
    Hoje = [] { return QDate::currentDate(); };
    Espera = [](int ms) { QThread::msleep(ulong(ms)); };
    // Yesterday is the latest date bbFecharClick accepts.
    w_Data1 = Hoje().addDays(-1);
}

TTravaEstoque::~TTravaEstoque() = default;

void TTravaEstoque::leEstoques()
{
    // The list is rebuilt from scratch, so calling this again does not duplicate stocks.
    m_estoques.clear();
    Dataset &estoque = m_dados.Estoque();
    if (!estoque.active())
        estoque.open();
    for (estoque.first(); !estoque.eof(); estoque.next())
        m_estoques.push_back({estoque.fieldByName("ESTOQUE").value().toInt(),
                              estoque.fieldByName("A_NOME").asString()});
    estoque.first();
}

void TTravaEstoque::FormActivate()
{
    leEstoques();
    gbProcessoCaption.clear();
    emit alterado();
}

// Reads the dates by walking the query itself, hence the const_cast in a const method. The current
// row is remembered and put back, so a grid on the same query does not lose its place. A closed
// query gives an empty list.
QList<QDate> TTravaEstoque::Fechamentos() const
{
    QList<QDate> datas;
    if (!PosicaoEstoque.active())
        return datas;
    auto &ds = const_cast<Dataset &>(PosicaoEstoque);
    const int linha = ds.recNo();
    for (ds.first(); !ds.eof(); ds.next())
        datas << ds.fieldByName("DATA").asDateTime().date();
    if (linha > 0 && !ds.isEmpty())
        ds.setRecNo(linha);
    return datas;
}

void TTravaEstoque::carregaFechamentos(int estoque)
{
    // The query is closed first so that reopening reads the rows again, even for the same stock.
    PosicaoEstoque.close();
    PosicaoEstoque.setParam(QStringLiteral("STOK"), estoque);
    PosicaoEstoque.open();
}

int TTravaEstoque::estoqueMostrado() const
{
    // The general stock wins over whatever is left in the combo.
    return w_Geral ? 0 : dbComboEstoque.toInt();
}

void TTravaEstoque::dbComboEstoqueClick(const QVariant &estoque)
{
    // The choice is remembered even while the general stock is marked; the list then stays on
    // stock 0 until w_GeralClick clears the mark.
    dbComboEstoque = estoque;
    carregaFechamentos(w_Geral ? 0 : estoque.toInt());
    bbAbrirEnabled = !PosicaoEstoque.isEmpty();
    emit alterado();
}

void TTravaEstoque::w_GeralClick(bool marcado)
{
    w_Geral = marcado;
    const int escolhido = dbComboEstoque.toInt();
    // With stock 3 in the combo, clearing the mark lists the closings of 3 and setting it lists
    // those of 0. With no stock chosen the list also falls back to 0.
    carregaFechamentos(!marcado && escolhido > 0 ? escolhido : 0);
    // The list now shows another stock's closings: left as it was, the button stayed dead on
    // a dialog opened afresh and turned to the general stock, whose closing it listed.
    bbAbrirEnabled = !PosicaoEstoque.isEmpty();
    emit alterado();
}

void TTravaEstoque::w_ProcessoChange(int indice)
{
    // Only the index is kept here; bbFecharClick turns it into a pause when a run starts.
    w_Processo = indice;
    emit alterado();
}

// An empty product is valid and means the best-selling products are closed. " 12 " passes after
// trimming, "12a" does not.
bool TTravaEstoque::produtoValido()
{
    const QString texto = w_Produto.trimmed();
    if (texto.isEmpty())
        return true;
    bool ok = false;
    texto.toInt(&ok);
    return ok;
}

void TTravaEstoque::bbFecharClick()
{
    const QDate data = w_Data1;
    // On the 10th of a month the 9th is accepted and the 10th is refused; an invalid date is
    // refused as well.
    if (!data.isValid() || data > Hoje().addDays(-1))
        recusa(Kind::Warning, QStringLiteral("Data tem que ser inferior a data de ontem"));
    // Without a stock the closing would stamp nothing and snapshot under an empty number.
    if (!w_Todos && !w_Geral && dbComboEstoque.toInt() <= 0)
        recusa(Kind::Warning, QStringLiteral("Escolha o Estoque a fechar ou marque Estoque Geral"));
    // The product is bound as a number; anything else is refused before anything is written.
    if (!produtoValido())
        recusa(Kind::Warning, QStringLiteral("Produto inválido: '%1' não é um número").arg(w_Produto.trimmed()));
    if (!Prompter::current().confirm(QStringLiteral("Deseja Realmente Fecha o Estoque em ") + curta(data)))
        return;
    // An index outside the list leaves the previous pause in force.
    if (w_Processo >= 0 && w_Processo < int(ItensProcesso.size()))
        tempo = pausaDoItem(w_Processo);

    bbFecharEnabled = false;
    // Called on both the normal and the exception path, because the caption shows product numbers
    // during the run and the button is disabled.
    const auto restaura = [this] {
        bbFecharCaption = FecharNaData;
        bbFecharEnabled = true;
        emit alterado();
    };
    try {
        if (w_Todos) {
            // The mark is cleared and the combo follows the loop, so that estoqueMostrado, used by
            // fechaEstoque to refresh the list, names the stock being closed.
            w_Geral = false;
            leEstoques();
            bool ok = true;
            for (const ItemEstoque &e : m_estoques) {
                dbComboEstoque = e.numero;
                // The first failure ends the loop. Stocks already closed stay closed, since each
                // call commits its own work. The per-stock message is turned off in favour of the
                // single one below.
                if (!fechaEstoque(e.numero, data, false)) {
                    ok = false;
                    break;
                }
            }
            if (ok) {
                Prompter::current().information(QStringLiteral("Todos os Estoques fechados até ") + curta(data)
                                                + u'\r' + kSucesso);
                if (Prompter::current().confirm(QStringLiteral("Deseja Fechar o Estoque Geral Também?"))) {
                    w_Geral = true;
                    fechaGeral(data);
                }
            }
        } else if (w_Geral) {
            fechaGeral(data);
        } else {
            // The result can be ignored here: fechaEstoque has already shown its success or error
            // message.
            fechaEstoque(dbComboEstoque.toInt(), data, true);
        }
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
}

// The company's dates are written first, so the lock is in place before the positions are counted.
// fechaEstoque sets no lock for stock 0, which makes this the only place where a general closing
// gets one.
void TTravaEstoque::fechaGeral(const QDate &data)
{
    gbProcessoCaption = QStringLiteral(" Processando... ");
    emit alterado();
    gravaDatasEmpresa(data);
    fechaEstoque(0, data, true);
}

void TTravaEstoque::gravaDatasEmpresa(const QDate &data)
{
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    if (empresa.isEmpty())
        return;
    empresa.edit();
    // All three dates receive the same day at midnight, replacing any separate dates set before.
    for (const char *campo : {"DATASTOKENTRADA", "DATASTOKSAIDA", "DATASTOKDEVOLUCAO"})
        empresa.fieldByName(QLatin1String(campo)).setAsDateTime(data.startOfDay());
    // The company row commits its own transaction after the post.
    empresa.post();
}

// Returns true once the positions are committed. Database and data errors are reported here and
// give false, while other exceptions pass on to bbFecharClick.
bool TTravaEstoque::fechaEstoque(int estoque, const QDate &data, bool avisa)
{
    gbProcessoCaption = QStringLiteral(" Processando... ");
    emit alterado();
    Transaction &tr = m_dados.sgbd().TransZelva();
    UnidadeDeTrabalho unidade(tr);
    try {
        Query selecao(tr);
        const QString produto = w_Produto.trimmed();
        if (!produto.isEmpty()) {
            selecao.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = :NUMERO"));
            selecao.setParam(QStringLiteral("NUMERO"), produto.toInt());
        } else {
            // Picks up to 250 products by quantity sold, as column 2 is the sum. Closing on 31
            // January covers 1 January up to, but not including, 1 February, so the whole closing
            // day counts. Stock 0 has no MOVSTOK filter and therefore adds up the sales of every
            // stock.
            selecao.setSql(QStringLiteral("SELECT FIRST 250 CODIGOMM AS NUMERO, SUM(QUANTIDADE) AS QUANTIDADE\n"
                                          "FROM SAIDA2\n"
                                          "WHERE DATA >= :DATA1 AND DATA < :DATA2")
                           + (estoque != 0 ? QStringLiteral(" AND MOVSTOK = :STOK") : QString())
                           + QStringLiteral("\nGROUP BY CODIGOMM\nORDER BY 2 DESC"));
            selecao.setParam(QStringLiteral("DATA1"), data.addDays(-30).startOfDay());
            selecao.setParam(QStringLiteral("DATA2"), data.addDays(1).startOfDay());
            if (estoque != 0)
                selecao.setParam(QStringLiteral("STOK"), QString::number(estoque));
        }
        selecao.open();
        QList<int> produtos;
        for (; !selecao.eof(); selecao.next())
            produtos << selecao.value(0).toInt();
        selecao.close();
        ProgressBarMax = produto.isEmpty() ? MaisSaidos : int(produtos.size());
        ProgressBarPosition = 0;

        if (estoque != 0) {
            Query trava(tr);
            // The condition only moves a lock forward: a row locked at 31 January is not pulled
            // back by a closing at 15 January. The null test is needed because a comparison with
            // null would leave out rows that were never locked.
            trava.setSql(QStringLiteral("UPDATE PRODSTOK SET TRAVADOEM = :DATA\n"
                                        "WHERE STOK = :STOK AND (TRAVADOEM < :DATA OR TRAVADOEM IS NULL)"));
            trava.setParam(QStringLiteral("DATA"), data.startOfDay());
            trava.setParam(QStringLiteral("STOK"), estoque);
            trava.exec();
            // The lock date is claimed before the positions are written: committed, it stops
            // every workstation moving stock before the date while they are counted. A run
            // that fails then leaves the stock locked and no position; closing again writes them.
            unidade.confirmaAteAqui();
        }

        Query existe(tr);
        existe.setSql(QStringLiteral("SELECT COUNT(*) FROM POSICAOESTOQUE\n"
                                     "WHERE CODIGOMM = :CODIGOMM AND STOK = :STOK AND DATA = :DATA"));
        Query cmu(tr);
        // The period's start is left open: only the figures at the closing date are used.
        cmu.setSql(QStringLiteral("SELECT SALDO2, CUSTO2 FROM PRODUTOCMU(:PRODUTO, NULL, :DATA2, :STOK)"));
        Query grava(tr);
        grava.setSql(QStringLiteral("INSERT INTO POSICAOESTOQUE (CODIGOMM, STOK, DATA, SALDO, VALOR)\n"
                                    "VALUES (:CODIGOMM, :STOK, :DATA, :SALDO, :VALOR)"));
        int visitados = 0;
        int ritmo = 0;
        for (int numero : produtos) {
            // An optional hook, run before each product, including those skipped below.
            if (EntreProdutos)
                EntreProdutos();
            ++visitados;
            ++ritmo;
            ProgressBarPosition = visitados;
            existe.setParam(QStringLiteral("CODIGOMM"), numero);
            existe.setParam(QStringLiteral("STOK"), estoque);
            existe.setParam(QStringLiteral("DATA"), data);
            // A position already stored for this product, stock and date is kept as it is, so
            // repeating a closing only adds the missing ones.
            if (existe.singleValue().toInt() > 0)
                continue;
            cmu.setParam(QStringLiteral("PRODUTO"), numero);
            cmu.setParam(QStringLiteral("DATA2"), curta(data));
            cmu.setParam(QStringLiteral("STOK"), estoque);
            cmu.open();
            // A null balance is treated like no row at all, and no position is written for that
            // product.
            const bool temLinha = !cmu.eof() && !cmu.value(0).isNull();
            const QVariant saldo = temLinha ? cmu.value(0) : QVariant();
            const Decimal custo = temLinha ? Convert::toDecimal(cmu.value(1)) : Decimal();
            // Both values are copied out beforehand, as the query is closed here to be opened
            // again for the next product.
            cmu.close();
            if (temLinha) {
                grava.setParam(QStringLiteral("CODIGOMM"), numero);
                grava.setParam(QStringLiteral("STOK"), estoque);
                grava.setParam(QStringLiteral("DATA"), data);
                grava.setParam(QStringLiteral("SALDO"), saldo);
                // Ties go to the even digit: 2.0005 is stored as 2.000 and 2.0015 as 2.002.
                grava.setParam(QStringLiteral("VALOR"),
                               QVariant::fromValue(custo.rounded(3, Decimal::Rounding::HalfEven)));
                grava.exec();
                // Counted at or past the mark, so a skipped product landing on it does not
                // stop the pauses for the rest of the run.
                if (ritmo >= LinhasPorPausa) {
                    if (tempo > 0 && Espera)
                        Espera(tempo);
                    ritmo = 0;
                }
            }
            bbFecharCaption = QString::number(numero);
            emit alterado();
        }
        // The positions are committed together, after the last product.
        unidade.confirma();

        // Reloaded after the commit so that the new closing appears, and for the stock on show,
        // which need not be the one just closed.
        carregaFechamentos(estoqueMostrado());
        bbAbrirEnabled = !PosicaoEstoque.isEmpty();
        if (avisa)
            Prompter::current().information(QStringLiteral("Estoque nº ") + QString::number(estoque)
                                            + QStringLiteral(" fechado até ") + curta(data) + u'\r' + kSucesso);
        emit alterado();
        return true;
    } catch (const DbError &) {
        Prompter::current().error(kErro);
    } catch (const DataError &) {
        Prompter::current().error(kErro);
    }
    emit alterado();
    return false;
}

void TTravaEstoque::bbAbrirClick()
{
    const int estoque = estoqueMostrado();
    if (!PosicaoEstoque.active())
        carregaFechamentos(estoque);
    const QList<QDate> datas = Fechamentos();
    // With no closing shown there is nothing to reopen; going on would reset every lock date.
    if (datas.isEmpty())
        recusa(Kind::Warning, QStringLiteral("Não há fechamento do estoque para abrir"));
    // The list is newest first, so this is the latest closing, the only one that can be reopened.
    const QDate ultima = datas.first();
    if (!Prompter::current().confirm(QStringLiteral("Deseja Realmente Abrir o Estoque em ") + curta(ultima)))
        return;
    bbAbrirEnabled = false;
    gbProcessoCaption = QStringLiteral("Processando...");
    emit alterado();
    Transaction &tr = m_dados.sgbd().TransZelva();
    try {
        // The closing's positions and the lock dates it set go back together: a failure leaves
        // the closing as it was, not its positions gone under a stock still locked.
        UnidadeDeTrabalho unidade(tr);
        Query apaga(tr);
        apaga.setSql(QStringLiteral("DELETE FROM POSICAOESTOQUE WHERE STOK = :STOK AND DATA = :DATA"));
        apaga.setParam(QStringLiteral("STOK"), estoque);
        apaga.setParam(QStringLiteral("DATA"), ultima);
        apaga.exec();

        // The list is read again after the delete to find the closing that now comes last. With
        // closings at 28/02 and 31/01, reopening removes 28/02 and the lock returns to 31/01; with
        // none left it returns to 01/01/2000.
        carregaFechamentos(estoque);
        const QList<QDate> restantes = Fechamentos();
        const QDate anterior = restantes.isEmpty() ? kSemFechamento : restantes.first();
        if (estoque != 0) {
            Query trava(tr);
            // Unlike the closing, this update has no date condition, because here the lock has to
            // move backwards.
            trava.setSql(QStringLiteral("UPDATE PRODSTOK SET TRAVADOEM = :DATA WHERE STOK = :STOK"));
            trava.setParam(QStringLiteral("DATA"), anterior.startOfDay());
            trava.setParam(QStringLiteral("STOK"), estoque);
            trava.exec();
            unidade.confirma();
            Prompter::current().information(QStringLiteral("Estoque nº ") + QString::number(estoque)
                                            + QStringLiteral(" aberto. Ultima data Travado ") + curta(anterior));
        } else {
            // The company's dates are on the other database and commit with their post.
            gravaDatasEmpresa(anterior);
            // Confirmed only after the company row is posted, so a failed post does not reach the
            // commit of the deletion.
            unidade.confirma();
            Prompter::current().information(QStringLiteral("Estoque geral aberto. Ultima data Travado ")
                                            + curta(anterior));
        }
    } catch (...) {
        bbAbrirEnabled = true;
        emit alterado();
        throw;
    }
    bbAbrirEnabled = true;
    emit alterado();
}

void TTravaEstoque::SpeedButton1Click()
{
    const QString arquivo =
        Prompter::current().openFileName(QStringLiteral("Lista de Produtos"), QStringLiteral("Texto (*.txt);;Todos (*)"));
    // A cancelled file dialog gives an empty name and nothing runs.
    if (!arquivo.isEmpty())
        FechaPorLista(arquivo);
}

// Runs bbFecharClick once per accepted line, with the date and stock already chosen on the screen,
// so its checks and its confirmation question repeat for each product.
void TTravaEstoque::FechaPorLista(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        recusa(Kind::Error, QStringLiteral("Não foi possível abrir o arquivo ") + arquivo);
    QStringList linhas;
    {
        // The whole file is read before the first closing starts. Latin-1 gives a character to
        // every byte, so accented text in a rejected line can be shown back.
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Latin1);
        while (!in.atEnd())
            linhas << in.readLine();
    }
    QStringList invalidas;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas.at(i).trimmed();
        bool ok = true;
        if (!linha.isEmpty())
            linha.toInt(&ok);
        // A line that is no product number is named and left out; the others still close.
        if (!ok) {
            // The index starts at 0, so 1 is added to match the line number seen in a text editor.
            invalidas << QStringLiteral("Linha %1: %2").arg(i + 1).arg(linha);
            continue;
        }
        w_Produto = linha;
        emit alterado();
        bbFecharClick();
    }
    // Rejected lines are gathered into one warning at the end and do not interrupt the run.
    if (!invalidas.isEmpty())
        Prompter::current().warning(QStringLiteral("Linhas ignoradas, não contêm um código de produto:\r")
                                    + invalidas.join(u'\r'));
}

// Takes the data module from the running program's context, which must therefore be set up before
// this is called.
TTravaEstoque::TTravaEstoque(QObject *parent) : TTravaEstoque(*ContextoSistema::atual().dados, parent)
{
}
