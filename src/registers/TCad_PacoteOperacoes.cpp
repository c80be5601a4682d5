// Operations on whole kits: copying a kit, moving it to another code, checking it against the
// insurers' tables and the prices, spreading an insurer row to other insurers and giving a new
// insurer its rows in every kit.

#include "registers/TCad_Pacote.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/TDados.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDate>

namespace {

// Runs the button actions on kits, mostly on the one PacoteAtual gives, by asking through
// Prompter, reading what is needed into memory with linhas and then writing. Kit rows are added
// one at a time through the list datasets with acrescenta, so one bad row does not stop the
// others. Changes made by a direct statement, and the fee-code relation row, go inside a
// UnidadeDeTrabalho that ends with confirma. Copying and changing the code first drop pending list
// edits with cancelaListas. The check also moves the shared datasets of m_dados, so their position
// afterwards is not the one it started from.
const QString CodigoInvalido = QStringLiteral("Código inválido: informe somente o número do pacote.");

// A number typed into an input box; none when the text is not a whole number.
std::optional<qint64> numero(const QString &texto)
{
    // Blanks around the number are accepted, as in " 42 ", while "4.2", "12a", an empty text and a
    // value too large for 64 bits give none. Zero and negative numbers pass, so a caller that
    // needs a positive code has to test for it.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Appends a row to a list, fills it and posts it while it is still being inserted. A row that
// fails (a refused check, a row its check cancelled, a failed post) is told and dropped, and
// the caller goes on with the next one.
void acrescenta(Dataset &ds, const std::function<void(Dataset &)> &preenche)
{
    try {
        ds.append();
        preenche(ds);
        // Filling the fields can itself cancel the row; it is then no longer in Insert state and
        // there is nothing left to post.
        if (ds.state() == Dataset::State::Insert)
            ds.post();
    } catch (const SilentAbort &) {
        // SilentAbort means the user was already told, so the row is dropped without a second
        // message.
        ds.cancel();
    } catch (...) {
        ControleDeErroException(std::current_exception());
        ds.cancel();
    }
}

// Runs a select with named parameters and returns the whole result, each row holding its values in
// the order of the select list, which is how callers index them. The query ends with the function,
// so callers can ask questions, append or remove rows while walking the result. No match gives an
// empty list, and l[0] on a row is fine but r[0] needs a check first.
QList<QVariantList> linhas(Transaction &tr, const QString &sql, const QVariantMap &valores)
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    QList<QVariantList> r;
    for (q.open(); !q.eof(); q.next()) {
        QVariantList l;
        for (int i = 0; i < q.fieldCount(); ++i)
            l << q.value(i);
        r << l;
    }
    return r;
}

} // namespace

// Abandons a row still being edited or inserted in the four content lists, without posting it, so
// that it cannot be stored against a header that is about to change.
void TCad_Pacote::cancelaListas()
{
    for (ListaDoPacote *l : {&Materiais, &Convenios, &PacoteProc, &Procedimentos})
        l->ds.cancel();
}

// ---------------------------------------------------------------- copy

void TCad_Pacote::CopiarRegistroClick()
{
    if (!Prompter::current().confirm(QStringLiteral("Copiar Pacote?")))
        return;
    // Kept in a local because the append further down moves Pacotes1 away from the source kit.
    const qint64 origem = PacoteAtual();
    if (origem == 0)
        return;
    cancelaListas();
    const QVariantMap chave = {{QStringLiteral("PACOTE"), origem}};
    const auto cabecalho = linhas(m_fatura, QStringLiteral("SELECT NOME, CODIGOAMB, CODESP FROM PACOTE1 WHERE PACOTE = :PACOTE"), chave);
    if (cabecalho.isEmpty())
        return;
    // All four content tables are read before the new header exists, while the source code is
    // still the key. ORDER BY INDICE makes the copies go in in the same order as the originals.
    const auto materiais = linhas(m_fatura, QStringLiteral("SELECT CODIGO, QUANTIDADE FROM PACOTE2 WHERE PACOTE = :PACOTE ORDER BY INDICE"), chave);
    const auto convenios = linhas(
        m_fatura, QStringLiteral("SELECT CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE FROM PACOTE3 WHERE PACOTE = :PACOTE ORDER BY INDICE"), chave);
    const auto pacote = linhas(m_fatura, QStringLiteral("SELECT CODIGOAMB, QUANTIDADE FROM PACOTE4 WHERE PACOTE = :PACOTE ORDER BY INDICE"), chave);
    const auto procedimentos = linhas(
        m_fatura, QStringLiteral("SELECT A_CODAMB, CODIGOAMB, QUANTIDADE FROM PACOTE5 WHERE PACOTE = :PACOTE ORDER BY INDICE"), chave);

    Pacotes1.append();
    Pacotes1.fieldByName("NOME").setValue(cabecalho[0][0]);
    Pacotes1.fieldByName("CODIGOAMB").setValue(cabecalho[0][1]);
    Pacotes1.fieldByName("CODESP").setValue(cabecalho[0][2]);
    // The header is saved before any content row is appended. The fills below set no PACOTE, so
    // they rely on the lists already belonging to the kit just saved.
    Gravar();

    for (const QVariantList &l : materiais)
        acrescenta(Materiais.ds, [&l](Dataset &ds) {
            ds.fieldByName("CODIGO").setValue(l[0]);
            ds.fieldByName("QUANTIDADE").setValue(l[1]);
        });
    for (const QVariantList &l : convenios)
        acrescenta(Convenios.ds, [&l](Dataset &ds) {
            ds.fieldByName("CONVENIO").setValue(l[0]);
            ds.fieldByName("CODIGOAMB").setValue(l[1]);
            ds.fieldByName("CODIGOSERV").setValue(l[2]);
            ds.fieldByName("QUANTIDADE").setValue(l[3]);
        });
    for (const QVariantList &l : pacote)
        acrescenta(PacoteProc.ds, [&l](Dataset &ds) {
            ds.fieldByName("CODIGOAMB").setValue(l[0]);
            ds.fieldByName("QUANTIDADE").setValue(l[1]);
        });
    for (const QVariantList &l : procedimentos)
        acrescenta(Procedimentos.ds, [&l](Dataset &ds) {
            ds.fieldByName("A_CODAMB").setValue(l[0]);
            ds.fieldByName("CODIGOAMB").setValue(l[1]);
            ds.fieldByName("QUANTIDADE").setValue(l[2]);
        });
    Prompter::current().information(QStringLiteral("Copia Executada com Sucesso"));
}

// ---------------------------------------------------------------- move to another code

void TCad_Pacote::MudarCodigoClick()
{
    // With no current kit the test stops at the first half and the question is not shown.
    const qint64 antigo = PacoteAtual();
    if (antigo == 0 || !Prompter::current().confirm(QStringLiteral("Mudar Codigo do Pacote?")))
        return;
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Novo Codigo"), QStringLiteral("Codigo"), resposta)
        || resposta.trimmed().isEmpty())
        return;
    const std::optional<qint64> novo = numero(resposta);
    // numero lets 0 and negative values through, so they are refused here. recusa has to leave the
    // method by throwing, because the code below reads *novo without testing it again.
    if (!novo || *novo <= 0)
        recusa(Prompter::Kind::Error, CodigoInvalido);
    {
        // Looks for a kit already holding the code. Typing the kit's own present code is refused
        // as well, since the search then finds the kit itself.
        Query q(m_fatura);
        q.setSql(QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :PACOTE"));
        q.setParam(QStringLiteral("PACOTE"), *novo);
        if (!q.singleValue().isNull())
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Não posso modificar Codigo de Pacote\rJá existe outro pacote com o mesmo codigo"));
    }
    // Documents of this and the stock database name the kit by its code: a kit they use keeps it.
    m_guardas.exige(ParteDocumento::Cabecalho, AcaoDocumento::Editar, Estado());
    // Done only after the code and the usage check have passed, so a refused change leaves pending
    // edits in the lists as they were.
    cancelaListas();
    try {
        // The contents, per-professional and extra rows, diluents and barcode units follow the
        // header through their foreign keys, in the same statement.
        UnidadeDeTrabalho unidade(m_fatura);
        Query q(m_fatura);
        q.setSql(QStringLiteral("UPDATE PACOTE1 SET PACOTE = :NOVO WHERE PACOTE = :ANTIGO"));
        q.setParam(QStringLiteral("NOVO"), *novo);
        q.setParam(QStringLiteral("ANTIGO"), antigo);
        q.exec();
        unidade.confirma();
    } catch (...) {
        // By the time this runs, unidade has been destroyed without confirma, because leaving the
        // try block ends it first. The screen goes back to the old code, and the error is then
        // passed on to the caller.
        MostraPacote(antigo);
        throw;
    }
    // The next new kit follows the highest code in use; the generator is never lowered, so no
    // code already handed out comes back. A generator's step is outside every transaction: it
    // stands without a commit.
    {
        Query g(m_fatura);
        // GEN_ID with step 0 reads the generator without moving it. With a highest code of 120 and
        // the generator at 100 the difference is 20, and stepping by 20 brings it to 120; with a
        // highest code of 90 the difference is -10 and nothing is done.
        g.setSql(QStringLiteral("SELECT MAX(PACOTE) - GEN_ID(GEN_PACOTE1, 0) FROM PACOTE1"));
        const qint64 falta = g.singleValue().toLongLong();
        if (falta > 0) {
            Query a(m_fatura);
            a.setSql(QStringLiteral("SELECT GEN_ID(GEN_PACOTE1, %1) FROM RDB$DATABASE").arg(falta));
            // Called for its effect, not its value: fetching the row is what moves the generator.
            // RDB$DATABASE holds a single row, so the step is taken once.
            a.singleValue();
        }
    }
    MostraPacote(*novo);
}

// ---------------------------------------------------------------- check

void TCad_Pacote::VerificarClick()
{
    QStringList relatorio;
    // Kept apart from the report because some problems add no line to it, such as a procedure the
    // user agrees to include or an item the price routine refused.
    bool problema = false;
    Prompter &p = Prompter::current();

    // Procedures against the fee-code relation.
    Dataset &rel = m_dados.TabHonRel();
    if (!rel.active())
        rel.open();
    // The join goes by CODIGOAMB and only supplies the description, while the test below looks for
    // A_CODAMB in CBHPM04. A procedure can therefore have a description and still be missing
    // there. The left join keeps procedures without a match, with a null description.
    const auto procedimentos = linhas(
        m_fatura,
        QStringLiteral("SELECT P.A_CODAMB, T.PROCEDIMENTO FROM PACOTE5 P LEFT JOIN TABHONREL T ON T.CODIGO = P.CODIGOAMB "
                       "WHERE P.PACOTE = :PACOTE ORDER BY T.PROCEDIMENTO"),
        {{QStringLiteral("PACOTE"), PacoteAtual()}});
    for (const QVariantList &l : procedimentos) {
        const QString codigo = l[0].toString().trimmed();
        // Searches the live dataset, so a code included earlier in this loop is found when it
        // comes up again and is not asked about twice.
        if (rel.locate(QStringLiteral("CBHPM04"), codigo))
            continue;
        problema = true;
        if (p.confirm(codigo + QStringLiteral("-Procedimento não Cadastrado em Ref. de Tabelas \rDeseja incluir na referencia de Tabelas ?"))) {
            // Committed at once, not left to whatever commits the shared transaction next.
            UnidadeDeTrabalho unidade(rel.transaction());
            rel.append();
            rel.fieldByName("PROCEDIMENTO").setValue(l[1]);
            rel.fieldByName("CBHPM04").setValue(codigo);
            rel.post();
            unidade.confirma();
        } else {
            relatorio << codigo + QStringLiteral(" Proc. não s/ ref. de Tabelas! ");
        }
    }

    // Insurer procedures against the insurer's fee (or newer fee) table, then its tax table.
    Dataset &convenio = m_dados.Convenio();
    struct Linha {
        QVariant indice, convenio;
        QString codigo;
    };
    // The rows are copied out first because the loop may remove some of them from Convenios;
    // INDICE is kept to find the right one again.
    std::vector<Linha> convenios;
    for (const QVariantList &l : linhas(m_fatura,
                                        QStringLiteral("SELECT P.INDICE, P.CONVENIO, P.CODIGOAMB FROM PACOTE3 P "
                                                       "LEFT JOIN CONVENIO CV ON CV.CONVENIO = P.CONVENIO "
                                                       "WHERE P.PACOTE = :PACOTE ORDER BY CV.A_NOME, P.INDICE"),
                                        {{QStringLiteral("PACOTE"), PacoteAtual()}}))
        convenios.push_back({l[0], l[1], l[2].toString().trimmed()});
    // Looks a code up in one SERVICOS table. The callers rely on the column order: 1 to 3 are the
    // amounts CH, CO and A_FILME, and 4 is ATIVO.
    auto servico = [this](const QVariant &tabela, const QString &codigo) {
        return linhas(m_fatura,
                      QStringLiteral("SELECT CODIGOSERV, CH, CO, A_FILME, ATIVO FROM SERVICOS WHERE TABELA = :TABELA AND A_CODAMB = :CODIGO"),
                      {{QStringLiteral("TABELA"), tabela}, {QStringLiteral("CODIGO"), codigo}});
    };
    auto exclui = [this](const QVariant &indice) {
        if (Convenios.ds.locate(QStringLiteral("INDICE"), indice))
            Convenios.ds.remove();
    };
    for (const Linha &l : convenios) {
        // Must come before the fields of convenio are read, since it puts the shared dataset on
        // this row's insurer. The dataset stays on the last insurer of the loop, and the material
        // prices further down depend on that position.
        PosicionaConvenio(l.convenio);
        const QString conv = l.convenio.toString();
        const int cbhpm = convenio.fieldByName("TABCBHPM").asInteger();
        // A positive TABCBHPM takes precedence over TABHON: with TABCBHPM 5 and TABHON 2 the code
        // is looked up in table 5, and with TABCBHPM 0 in table 2.
        auto achado = servico(cbhpm > 0 ? QVariant(cbhpm) : convenio.fieldByName("TABHON").value(), l.codigo);
        const auto zero = [](const QVariant &v) { return v.isNull() || Convert::toDouble(v) == 0; };
        // A row whose three amounts are all null or zero counts as having no price, except for the
        // two codes named here, which keep their fee-table row. One amount other than zero is
        // enough to count as priced.
        const bool semValor = !achado.isEmpty() && zero(achado[0][1]) && zero(achado[0][2]) && zero(achado[0][3])
                              && l.codigo != u"00010103" && l.codigo != u"00010039";
        // The tax table's answer replaces the first one even when it is empty. A code with zero
        // amounts in the fee table and no row in the tax table is thus reported as not registered.
        if (achado.isEmpty() || semValor)
            achado = servico(convenio.fieldByName("TABTAXA").value(), l.codigo);
        // Asks whether to take the row out of the kit; the answer goes into the report.
        auto pergunta = [&](const QString &motivo, const QString &mantida) {
            // Set whatever the answer, so a removed row still makes the check end with the error
            // message. No and Cancel both keep the row, and Cancel does not stop the check.
            problema = true;
            if (p.message(Prompter::Kind::Confirmation, l.codigo + motivo + conv + QStringLiteral("\rDeseja Excluir do Pacote?"),
                          Prompter::Yes | Prompter::No | Prompter::Cancel)
                == Prompter::mrYes) {
                relatorio << l.codigo + QStringLiteral(" Proc./Taxa Excluido! ") + conv;
                exclui(l.indice);
            } else {
                relatorio << l.codigo + mantida + conv;
            }
        };
        // The empty case has to be tested first, because the next branch reads achado[0].
        if (achado.isEmpty())
            pergunta(QStringLiteral("-Procedimento/Taxa não Cadastrado!-"), QStringLiteral(" Proc./Taxa não Encontrado! "));
        else if (achado[0][4].toString().trimmed() != u"S")
            pergunta(QStringLiteral("-Procedimento/Taxa desativado para o convênio!-"),
                     QStringLiteral(" Proc./Taxa não esta Ativado p/ cobrança! conv. "));
    }

    // Materials: in the catalogue, and priced for the insurer the shared list stands on.
    const auto materiais = linhas(m_fatura,
                                  QStringLiteral("SELECT P.CODIGO, M.A_NOME FROM PACOTE2 P LEFT JOIN MATMED M ON M.CODIGOMM = P.CODIGO "
                                                 "WHERE P.PACOTE = :PACOTE ORDER BY M.A_NOME"),
                                  {{QStringLiteral("PACOTE"), PacoteAtual()}});
    for (const QVariantList &l : materiais) {
        const QString codigo = l[0].toString();
        // A null name comes from the left join finding no catalogue item. Such a code skips the
        // price routine, which is called only for catalogued items.
        if (l[1].isNull()) {
            relatorio << codigo + QStringLiteral("-Item de Mat/Med. não Cadastrado!");
            problema = true;
            continue;
        }
        // The try is inside the loop so that one blocked item does not end the check of the
        // remaining ones.
        try {
            m_dados.MudaMatMed(l[0].toInt());
            // A zero price for today's date counts as no price, and the item is listed as its code
            // and name.
            if (m_dados.PrecoMatMedConvenio(l[0].toInt(), QDate::currentDate()).isZero()) {
                relatorio << codigo + u'-' + l[1].toString().trimmed();
                problema = true;
            }
        } catch (const SilentAbort &) {
            // An item blocked for the insurer was told by the price routine itself.
            problema = true;
        }
    }

    // The report may be empty here, when each problem was settled or told on the way; the heading
    // is then shown alone.
    if (problema)
        p.information(QStringLiteral("Erros Ocorreram!\r") + relatorio.join(u'\r') + (relatorio.isEmpty() ? QString() : QStringLiteral("\r")));
    else
        p.information(QStringLiteral("Avaliação Concluida com Exito"));
}

// ---------------------------------------------------------------- insurer rows to other insurers

void TCad_Pacote::DuplicarConveniosClick()
{
    QString resposta = QStringLiteral("Todos");
    if (!Prompter::current().input(QStringLiteral("Selecionar o Convênio."), QStringLiteral("Código"), resposta))
        resposta = QStringLiteral("Todos");
    // The row the list stands on is the one to be spread, so a closed or empty list leaves nothing
    // to do.
    Dataset &ds = Convenios.ds;
    if (!ds.active() || ds.isEmpty())
        return;
    QString condicao = QStringLiteral("WHERE LIBERADO = 'N'");
    QVariantMap valores;
    if (!resposta.trimmed().isEmpty() && resposta.trimmed().toUpper() != u"TODOS") {
        const std::optional<qint64> c = numero(resposta);
        if (!c)
            return;
        condicao += QStringLiteral(" AND CONVENIO = :CONVENIO");
        valores.insert(QStringLiteral("CONVENIO"), *c);
    }
    // Taken before the loop because each append moves the list away from the source row.
    const QVariant quantidade = ds.fieldByName("QUANTIDADE").value();
    const QString codigo = ds.fieldByName("CODIGOAMB").asString().trimmed();
    for (const QVariantList &c : linhas(m_fatura, QStringLiteral("SELECT CONVENIO FROM CONVENIO ") + condicao + QStringLiteral(" ORDER BY CONVENIO"), valores)) {
        // Looked up in the table: the list on screen may be narrowed to one insurer.
        const auto tem = linhas(m_fatura,
                                QStringLiteral("SELECT FIRST 1 1 FROM PACOTE3 WHERE PACOTE = :PACOTE AND CONVENIO = :CONVENIO "
                                               "AND CODIGOAMB = :CODIGO"),
                                {{QStringLiteral("PACOTE"), PacoteAtual()}, {QStringLiteral("CONVENIO"), c[0]}, {QStringLiteral("CODIGO"), codigo}});
        // Keeps an insurer from getting the same procedure twice, and also skips the source row's
        // own insurer. If the row belongs to insurer 3, and of 3, 4 and 5 insurer 4 already has
        // the code, only 5 receives a row.
        if (!tem.isEmpty())
            continue;
        acrescenta(ds, [&](Dataset &d) {
            d.fieldByName("QUANTIDADE").setValue(quantidade);
            d.fieldByName("CONVENIO").setValue(c[0]);
            d.fieldByName("CODIGOAMB").setValue(codigo);
        });
    }
}

void TCad_Pacote::CopiarParaConvenioClick()
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Selecionar o Convênio."), QStringLiteral("Código"), resposta)
        || resposta.trimmed().isEmpty())
        return;
    const std::optional<qint64> convenio = numero(resposta);
    if (!convenio)
        return;
    // DISTINCT folds rows that differ only in insurer. A procedure with quantity 1 for two
    // insurers and the same COBRAR and VALOR gives one row, but a third insurer with quantity 2
    // adds another. Reading before the appends keeps the new rows out of the source.
    const auto combinacoes = linhas(m_fatura,
                                    QStringLiteral("SELECT DISTINCT QUANTIDADE, CODIGOAMB, COBRAR, VALOR FROM PACOTE3 WHERE PACOTE = :PACOTE"),
                                    {{QStringLiteral("PACOTE"), PacoteAtual()}});
    // The insurer must exist and have LIBERADO 'N'; otherwise the action ends here, before the
    // question is asked.
    if (linhas(m_fatura, QStringLiteral("SELECT CONVENIO FROM CONVENIO WHERE LIBERADO = 'N' AND CONVENIO = :CONVENIO"),
               {{QStringLiteral("CONVENIO"), *convenio}})
            .isEmpty())
        return;
    if (Prompter::current().message(Prompter::Kind::Information,
                                    QStringLiteral("Desejar copiar os procedimentos: \rPara o Convênio de Código: ")
                                        + QString::number(*convenio),
                                    Prompter::Yes | Prompter::No)
        != Prompter::mrYes)
        return;
    for (const QVariantList &l : combinacoes)
        acrescenta(Convenios.ds, [&](Dataset &d) {
            d.fieldByName("QUANTIDADE").setValue(l[0]);
            d.fieldByName("CONVENIO").setValue(*convenio);
            d.fieldByName("CODIGOAMB").setValue(l[1]);
            // A null COBRAR or VALOR is not written, so whatever the new row already holds in that
            // field stays.
            if (!l[2].isNull())
                d.fieldByName("COBRAR").setValue(l[2]);
            if (!l[3].isNull())
                d.fieldByName("VALOR").setValue(l[3]);
        });
}

// ---------------------------------------------------------------- a new insurer in every kit

void TCad_Pacote::InserirConvenioClick()
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Inserir convênio novo nos pacotes"), QStringLiteral("Cód. Convênio"), resposta)
        || resposta.trimmed().isEmpty())
        return;
    const std::optional<qint64> convenio = numero(resposta);
    // PosicionaConvenio is reached only with a valid number, and its result tells whether the
    // insurer exists. The refusal leaves the method, so *convenio is set from here on.
    if (!convenio || !PosicionaConvenio(*convenio))
        recusa(Prompter::Kind::Warning, QStringLiteral("Convênio não Cadastrado"));
    {
        UnidadeDeTrabalho unidade(m_fatura);
        Query q(m_fatura);
        // The stored procedure is run by selecting from it, so fetching its row with singleValue
        // is what carries out the insertion. confirma comes after that, and an error in between
        // leaves the unit unconfirmed.
        q.setSql(QStringLiteral("SELECT INSERIDOS FROM INS_PACOTECONVENIONOVO(:CONVENIO)"));
        q.setParam(QStringLiteral("CONVENIO"), *convenio);
        q.singleValue();
        unidade.confirma();
    }
    // The rows were written by the database and not through this dataset, so the list is opened
    // again to show them.
    Convenios.abre();
    Prompter::current().information(QStringLiteral("Convênio inserido com sucesso"));
}
