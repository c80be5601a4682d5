// The classification list of the product register: many products classified at once, with
// its bulk tools.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/RecalculoEstoque.h"

#include <QDate>
#include <QScopeGuard>

namespace {

// Runs `passo` for the current row and every row after it, then reads the list again and goes
// back to the row it started from.
template <typename F>
void daLinhaAtualAoFim(Dataset &ds, F passo)
{
    // A closed or empty list is left untouched, and the callers that show a closing message still
    // show it.
    if (!ds.active() || ds.isEmpty())
        return;
    ds.checkBrowseMode();
    // The starting row is remembered by its product number, not its position, because the refresh
    // below reads the rows again and a changed name can move a row in a list sorted by name.
    // Started on the third of ten rows, the loop runs eight steps and leaves the first two rows
    // alone.
    const QVariant inicio = ds.fieldByName("NUMERO").value();
    for (; !ds.eof(); ds.next())
        passo();
    ds.refresh();
    ds.locate(QStringLiteral("NUMERO"), inicio);
}

} // namespace

void TCad_Produtos::montaClassificacao()
{
    ListaProdutos.setObjectName(QStringLiteral("ListaProdutos"));
    ListaProdutos.setSelectSql(QStringLiteral(
        "SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.GRUPO, G1.A_NOME AS NOMEGRUPO, Produtos.SUBGRUPO,\n"
        "G2.A_NOME AS NOMESUBGRUPO, Produtos.SUB_CODI, S.SUB_DESC, Produtos.NOMECOMPLETO,\n"
        "COALESCE(Produtos.ATIVO, 'S') AS ATIVOLISTA, COALESCE(Produtos.RESUPRIMENTO, 0) AS RESSUPRIMENTO\n"
        "FROM PRODUTOS Produtos LEFT JOIN GRUPO1 G1 ON (G1.A_GRUPO = Produtos.GRUPO)\n"
        "LEFT JOIN GRUPO2 G2 ON (G2.A_GRUPO = Produtos.SUBGRUPO AND G2.A_VINCULO = Produtos.GRUPO)\n"
        "LEFT JOIN SUBSTANCIAS S ON (S.SUB_CODIX = Produtos.SUB_CODI)\n"
        "\n"
        "ORDER BY Produtos.NUMERO"));
    ListaProdutos.setTable(QStringLiteral("PRODUTOS"), QStringLiteral("NUMERO"));
    struct Coluna {
        const char *campo;
        const char *titulo;
        bool leitura;
    };
    // The joined names and the two COALESCE columns are read-only because they are not plain
    // columns of PRODUTOS. The validators below fill the joined names through poeLido when a code
    // changes.
    for (const Coluna &c : {Coluna{"NUMERO", "Codigo", true}, Coluna{"A_NOME", "Descrição", false},
                            Coluna{"GRUPO", "Grupo", false}, Coluna{"NOMEGRUPO", "Nome do Grupo", true},
                            Coluna{"SUBGRUPO", "Sub-Grupo", false}, Coluna{"NOMESUBGRUPO", "Nome do Sub-Grupo", true},
                            Coluna{"SUB_CODI", "P.Ativo", false}, Coluna{"SUB_DESC", "Principio Ativo", true},
                            Coluna{"ATIVOLISTA", "Ativo", true}, Coluna{"RESSUPRIMENTO", "Ressuprimento", true}}) {
        Field &f = ListaProdutos.addField(QString::fromLatin1(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        f.setReadOnly(c.leitura);
    }
    ListaProdutos.fieldByName("A_NOME").setDisplayWidth(40);
    // Each row's change is one unit of work. A bulk tool reads the list again only once, at
    // its end.
    UnidadeDeTrabalho::porGravacao(ListaProdutos);
    // An ordinary edit reads the joined names again after its post. While m_emLote is set this is
    // skipped, so the rows do not change under the loop that is walking them.
    ListaProdutos.afterPost.add(this, [this](Dataset &ds) {
        if (!m_emLote)
            VinculoAfterPost(ds);
    });
    ListaProdutos.fieldByName("GRUPO").onValidate.add(this, [this](Field &f) { ListaProdutosGRUPOValidate(f); });
    ListaProdutos.fieldByName("SUBGRUPO").onValidate.add(this, [this](Field &f) { ListaProdutosSUBGRUPOValidate(f); });
    ListaProdutos.fieldByName("SUB_CODI").onValidate.add(this, [this](Field &f) { ListaProdutosSUB_CODIValidate(f); });
}

void TCad_Produtos::ClassificacaoVisivel(bool visivel)
{
    if (!visivel) {
        ListaProdutos.close();
        return;
    }
    // A list already open keeps its rows and its current row. Closing leaves the statement as it
    // is, so the last filter and order apply again when the page is next entered.
    if (!ListaProdutos.active())
        ListaProdutos.open();
}

void TCad_Produtos::BitBtn5Click(int classe, bool semPrincipioAtivo)
{
    ListaProdutos.close();
    // The whole filter line is replaced, so a new choice never adds to the previous one. The ORDER
    // BY on the next line is untouched and the chosen sort survives.
    ListaProdutos.selectSql()[6] = QStringLiteral("WHERE Produtos.TIPO = :TIPO AND Produtos.ATIVO <> 'N'")
                                   + (semPrincipioAtivo ? QStringLiteral(" AND Produtos.SUB_CODI IS NULL") : QString());
    ListaProdutos.setParam(QStringLiteral("TIPO"), classe);
    ListaProdutos.open();
}

void TCad_Produtos::BitBtn6Click()
{
    ListaProdutos.close();
    // The line is emptied, not removed: removing it would move the ORDER BY from index 7 to 6 and
    // break the next title click.
    ListaProdutos.selectSql()[6].clear();
    ListaProdutos.open();
}

void TCad_Produtos::DBGrid5TitleClick(const QString &campo)
{
    // Only the list's own columns sort; the column comes from this table, never from typed text.
    static const QStringList ordenaveis = {QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("GRUPO"),
                                           QStringLiteral("SUBGRUPO"), QStringLiteral("SUB_CODI")};
    if (!ordenaveis.contains(campo))
        return;
    // The table prefix is needed because A_NOME also exists in GRUPO1 and GRUPO2, where the bare
    // name would be ambiguous.
    const QString coluna = QStringLiteral("Produtos.") + campo;
    // Only a second click on a column already ascending turns it round. Clicking A_NOME three
    // times gives ASC, DESC, ASC; moving to GRUPO starts at ASC again. With m_ordem still empty,
    // the first click is ascending.
    const bool asc = !(m_ordem == coluna + QStringLiteral(" ASC"));
    m_ordem = coluna + (asc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    ListaProdutos.close();
    ListaProdutos.selectSql()[7] = QStringLiteral("ORDER BY ") + m_ordem;
    ListaProdutos.open();
}

void TCad_Produtos::DBGrid5DblClick()
{
    // While the product page is being edited the double click does nothing, so the record in edit
    // is not replaced by another product.
    if (!ListaProdutos.active() || ListaProdutos.isEmpty() || Produtos.isEditing())
        return;
    ListaProdutos.checkBrowseMode();
    AbreProduto(ListaProdutos.fieldByName("NUMERO").asLargeInt());
    emit selecionaPagina(0);
}

void TCad_Produtos::ListaProdutosGRUPOValidate(Field &f)
{
    QVariant nome;
    // An empty group is accepted and clears the shown name. A code that is not found is refused
    // here, before the name is read from a row that does not exist.
    if (!f.isNull()) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT A_NOME FROM GRUPO1 WHERE A_GRUPO = :A_GRUPO"));
        q.setParam(QStringLiteral("A_GRUPO"), f.asLargeInt());
        q.open();
        if (q.eof())
            recusa(Prompter::Kind::Error, QStringLiteral("Grupo não Cadastrado"));
        nome = q.value(0);
    }
    poeLido(ListaProdutos, QStringLiteral("NOMEGRUPO"), nome);
}

void TCad_Produtos::ListaProdutosSUBGRUPOValidate(Field &f)
{
    QVariant nome;
    if (!f.isNull()) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT A_NOME FROM GRUPO2 WHERE A_GRUPO = :A_GRUPO AND A_VINCULO = :GRUPO"));
        q.setParam(QStringLiteral("A_GRUPO"), f.asLargeInt());
        // The sub-group's key counts only together with the row's group, so a key that exists
        // under another group is refused. With no group in the row the comparison is with NULL and
        // finds nothing, so the group has to be filled first.
        q.setParam(QStringLiteral("GRUPO"), ListaProdutos.fieldByName("GRUPO").value());
        q.open();
        if (q.eof())
            recusa(Prompter::Kind::Error, QStringLiteral("Sub-Grupo não Cadastrado"));
        nome = q.value(0);
    }
    poeLido(ListaProdutos, QStringLiteral("NOMESUBGRUPO"), nome);
}

void TCad_Produtos::ListaProdutosSUB_CODIValidate(Field &f)
{
    QVariant nome;
    // Follows the same rule as the group: an empty code clears the description, an unknown one is
    // refused.
    if (!f.isNull()) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT SUB_DESC FROM SUBSTANCIAS WHERE SUB_CODIX = :SUB_CODIX"));
        q.setParam(QStringLiteral("SUB_CODIX"), f.asLargeInt());
        q.open();
        if (q.eof())
            recusa(Prompter::Kind::Error, QStringLiteral("Principio Ativo não Cadastrado"));
        nome = q.value(0);
    }
    poeLido(ListaProdutos, QStringLiteral("SUB_DESC"), nome);
}

void TCad_Produtos::ClassificacaoEscolhida(const QString &campo, const QVariant &codigo)
{
    if (!ListaProdutos.active() || ListaProdutos.isEmpty())
        return;
    QVariant valor = codigo;
    if (campo == u"SUBGRUPO") {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT A_GRUPO FROM GRUPO2 WHERE CODIGOANT = :CODIGOANT AND A_VINCULO = :GRUPO"));
        q.setParam(QStringLiteral("CODIGOANT"), codigo);
        q.setParam(QStringLiteral("GRUPO"), ListaProdutos.fieldByName("GRUPO").value());
        // The key is found before the row is put in edit, so an unknown code is refused with the
        // row unchanged. The key, not the integration code, must reach the field, because
        // ListaProdutosSUBGRUPOValidate searches GRUPO2 by A_GRUPO.
        valor = q.singleValue();
        if (valor.isNull())
            recusa(Prompter::Kind::Error, QStringLiteral("Sub-Grupo não Cadastrado"));
    }
    emEdicao(ListaProdutos);
    ListaProdutos.fieldByName(campo).setValue(valor);
}

std::vector<TCad_Produtos::EstoqueNome> TCad_Produtos::ListaClasses()
{
    std::vector<EstoqueNome> classes;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT CLASSE, NOME FROM CLASSES ORDER BY NOME"));
    // EstoqueNome serves here as a plain key and name pair: its `estoque` member holds the class
    // key, the value BitBtn5Click expects.
    for (q.open(); !q.eof(); q.next())
        classes.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return classes;
}

QUrl TCad_Produtos::EnderecoBusca(bool porNome) const
{
    if (!ListaProdutos.active() || ListaProdutos.isEmpty())
        return {};
    // Trimming comes first, since a leading space would make the first section empty. "DIPIRONA
    // 500MG" gives "DIPIRONA"; a blank name gives no address.
    const QString palavra = ListaProdutos.fieldByName("A_NOME").asString().trimmed().section(u' ', 0, 0);
    if (palavra.isEmpty())
        return {};
    // Without a running context or a config.ini the site stays empty and meets the same refusal as
    // a missing entry.
    QString site = ContextoSistema::existe() && ContextoSistema::atual().IniConfig()
                       ? ContextoSistema::atual().IniConfig()->readString(QStringLiteral("main"), QStringLiteral("sitemedicamentos"))
                       : QString();
    // The site is the hospital's choice; none is assumed.
    if (site.trimmed().isEmpty())
        recusa(Prompter::Kind::Information,
               QStringLiteral("Site de consulta de medicamentos não configurado (config.ini [main] sitemedicamentos)."));
    QUrl url(site.trimmed());
    QString caminho = url.path();
    // The slash is added only when missing, so a site path of "/med" and one of "/med/" both lead
    // to "/med/busca" by name, or "/med/dipirona/pa" by substance.
    if (!caminho.endsWith(u'/'))
        caminho += u'/';
    if (porNome) {
        url.setPath(caminho + QStringLiteral("busca"));
        // The word is percent-encoded so that a character such as "&" or "#" stays part of the
        // search term and does not end it.
        url.setQuery(QStringLiteral("termo=") + QString::fromLatin1(QUrl::toPercentEncoding(palavra)));
    } else {
        url.setPath(caminho + palavra.toLower() + QStringLiteral("/pa"));
    }
    return url;
}

void TCad_Produtos::BitBtn10Click()
{
    const int tamanho = Nome200 ? 200 : 40;
    m_emLote = true;
    // The guard clears the flag even when a post throws. Left set, it would stop later single
    // edits from reading their joined names again.
    auto fim = qScopeGuard([this] { m_emLote = false; });
    daLinhaAtualAoFim(ListaProdutos, [&] {
        Field &nome = ListaProdutos.fieldByName("A_NOME");
        const QString atual = nome.asString().trimmed();
        // The cut comes last, so the limit applies to the text that is really stored.
        const QString novo = TiraAcentos(atual).toUpper().left(tamanho);
        // A name already in its final form is not posted, which saves a commit for that row. The
        // return leaves only this step; the loop goes on to the next row.
        if (novo == atual)
            return;
        ListaProdutos.edit();
        nome.setAsString(novo);
        ListaProdutos.post();
    });
}

void TCad_Produtos::RecalculaProduto(qint64 produto)
{
    UnidadeDeTrabalho unidade(m_trZelva);
    // The missing rows come first so that the recalculation finds a row for the running stock.
    // Both belong to one unit of work, confirmed at the end.
    CriaLinhasZeradas(m_trZelva, produto, usuario());
    const int estoque = EstoqueDaCopia();
    // With no stock set for this copy the recalculation is left out, but the rows created above
    // are still confirmed.
    if (estoque > 0)
        RecalculoEstoque::RecalculaProdStok(m_trZelva, produto, estoque, false);
    unidade.confirma();
}

// The bulk tools below confirm each product on its own: the pauses of a long run leave the
// stock free to the other workstations, and a run stopped half-way keeps what it did.
void TCad_Produtos::BitBtn4Click()
{
    daLinhaAtualAoFim(ListaProdutos, [&] {
        RecalculaProduto(ListaProdutos.fieldByName("NUMERO").asLargeInt());
        // Without a function in Espera the products follow one another with no pause.
        if (Espera)
            Espera(PausaCalculo);
    });
    Prompter::current().warning(QStringLiteral("Termino de Calculos"));
}

void TCad_Produtos::SpeedButton15Click()
{
    // The date is taken once, so a run that passes midnight uses the same day for the whole list.
    const QDate hoje = QDate::currentDate();
    const QString texto = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const int estoque = EstoqueDaCopia();
    Transaction tf(m_fatura);
    daLinhaAtualAoFim(ListaProdutos, [&] {
        const qint64 produto = ListaProdutos.fieldByName("NUMERO").asLargeInt();
        // Only database errors are passed over; any other exception ends the run before the list
        // is read again.
        try {
            Query c(m_trZelva);
            c.setSql(QStringLiteral("SELECT FIRST 1 ENTRA1.DATA, ENTRA2.UNITARIO FROM ENTRA1\n"
                                    "INNER JOIN ENTRA2 ON (ENTRA2.ENTRADA = ENTRA1.NUMERO)\n"
                                    "WHERE ENTRA2.NUMERO = :PRODUTO AND ENTRA1.TIPOENTRADA = '1' AND ENTRA1.DATA <= :HOJE\n"
                                    "AND ENTRA2.UNITARIO > 0\n"
                                    "ORDER BY 1 DESC"));
            c.setParam(QStringLiteral("PRODUTO"), produto);
            // The limit is the last millisecond of today, so an entry made on the 10th at 15:30
            // still counts in a run on the 10th, which a limit of midnight at its start would
            // miss.
            c.setParam(QStringLiteral("HOJE"), QDateTime(hoje.addDays(1), QTime(0, 0)).addMSecs(-1));
            c.open();
            // The newest qualifying entry gives the price. A product without one still goes
            // through the update, with a default Decimal.
            const Decimal ultimo = c.eof() ? Decimal() : Convert::toDecimal(c.value(1));
            c.close();
            c.setSql(QStringLiteral("select custos, custod, negativoant, negativo, saldo2, custo2 "
                                    "from PRODUTOCMU(:produto, :data1, :data2, :stok)"));
            c.setParam(QStringLiteral("produto"), produto);
            c.setParam(QStringLiteral("data1"), texto);
            c.setParam(QStringLiteral("data2"), texto);
            c.setParam(QStringLiteral("stok"), estoque);
            c.open();
            // Column 5, counted from 0, is custo2, the last of the six selected.
            const Decimal cmu = c.eof() || c.value(5).isNull() ? Decimal() : Convert::toDecimal(c.value(5));
            c.close();
            // The unit on the main database starts only after both readings succeeded, so a
            // product whose reading fails has nothing written.
            UnidadeDeTrabalho unidade(tf);
            Query m(tf);
            m.setSql(QStringLiteral("UPDATE MATMED SET ULTPRECO = :ULTPRECO, CMU = :CMU WHERE CODIGOMM = :CODIGOMM"));
            // Half-even rounding sends an exact half to the even cent: 2.345 becomes 2.34 and
            // 2.355 becomes 2.36.
            m.setParam(QStringLiteral("ULTPRECO"), QVariant::fromValue(ultimo.rounded(2, Decimal::Rounding::HalfEven)));
            m.setParam(QStringLiteral("CMU"), QVariant::fromValue(cmu.rounded(2, Decimal::Rounding::HalfEven)));
            m.setParam(QStringLiteral("CODIGOMM"), produto);
            m.exec();
            unidade.confirma();
        } catch (const DbError &) {
            // A product that fails is passed over; the others still get their prices.
        }
    });
    Prompter::current().information(QStringLiteral("Final do Calculo"));
}

void TCad_Produtos::SpeedButton13Click()
{
    LogSincronizacao.clear();
    QList<int> ativos;
    {
        // A stock whose ATIVO is NULL counts as active. The list is read once, before the loop,
        // and serves the whole run.
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT CAST(ESTOQUE AS INTEGER) AS ESTOQUE FROM ESTOQUE WHERE (ATIVO IS NULL) OR (ATIVO='S') "
                                "ORDER BY ESTOQUE"));
        for (q.open(); !q.eof(); q.next())
            ativos << q.value(0).toInt();
    }
    daLinhaAtualAoFim(ListaProdutos, [&] {
        const qint64 produto = ListaProdutos.fieldByName("NUMERO").asLargeInt();
        UnidadeDeTrabalho unidade(m_trZelva);
        QList<int> existentes;
        {
            // The existing rows are read before CriaLinhasZeradas runs; read afterwards, the new
            // rows would be logged as already there.
            Query q(m_trZelva);
            q.setSql(QStringLiteral("SELECT STOK FROM PRODSTOK WHERE PRODUTO = :PRODUTO"));
            q.setParam(QStringLiteral("PRODUTO"), produto);
            for (q.open(); !q.eof(); q.next())
                existentes << q.value(0).toInt();
        }
        const QList<int> criados =
            CriaLinhasZeradas(m_trZelva, produto, usuario(), ListaProdutos.fieldByName("RESSUPRIMENTO").value());
        const QString numero = QStringLiteral("PRODUTO: ") + QString::number(produto);
        // Each active stock gets one log line. With stocks 1, 2 and 3 active, a row already in 1
        // and one created in 2, the log says "já existe" for 1, "processado" for 2 and "não foi
        // devidamente processado" for 3, whose insert was skipped.
        for (int estoque : ativos) {
            const QString sufixo = QStringLiteral(", no estoque ") + QString::number(estoque);
            if (existentes.contains(estoque))
                LogSincronizacao << numero + QStringLiteral(" já existe") + sufixo;
            else if (criados.contains(estoque))
                LogSincronizacao << numero + QStringLiteral(" processado") + sufixo;
            else
                LogSincronizacao << numero + QStringLiteral(" não foi devidamente processado") + sufixo;
        }
        Query q(m_trZelva);
        // The main substance is added only when the product has no substance row at all, so
        // running the tool again adds no duplicate and a product with other substances keeps them
        // as they are. A product without SUB_CODI inserts nothing.
        q.setSql(QStringLiteral("INSERT INTO PRODUTOSUB (INDICE, PRODUTO, SUB_CODIX) "
                                "SELECT 0, P.NUMERO, P.SUB_CODI FROM PRODUTOS P WHERE P.NUMERO = :PRODUTO AND P.SUB_CODI IS NOT NULL "
                                "AND NOT EXISTS (SELECT 1 FROM PRODUTOSUB S WHERE S.PRODUTO = P.NUMERO)"));
        q.setParam(QStringLiteral("PRODUTO"), produto);
        q.exec();
        // The stock rows and the substance row of a product are confirmed together, product by
        // product.
        unidade.confirma();
    });
}
