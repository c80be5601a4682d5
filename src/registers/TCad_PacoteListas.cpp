// The kit's seven contents lists: their statements, defaults, pickers and column checks, the
// computed columns of the materials, the per-professional order and the insurer filter.

#include "registers/TCad_Pacote.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/FuncoesBanco.h"
#include "core/TDados.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QHash>

namespace {

// Kept as constants because montaConvenios and montaExtras build their statements with them and
// CancelaFiltro puts the same text back, so a cancelled filter restores exactly the condition the
// list started with.
const QString CondicaoConvenios = QStringLiteral("WHERE P.PACOTE=:PACOTE");
const QString CondicaoExtras = QStringLiteral("WHERE P.PACOTE = :PACOTE");

// The codes of assistants' fees, which billing adds by itself.
const char *const CodigosAuxiliares[] = {"17120012", "17120020", "17120039"};

// Text made only of spaces counts as empty. The column checks use this to let a cleared cell
// through without a lookup.
bool vazio(const Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// The first row of a statement with one bound value, or none.
std::optional<QVariantList> primeiraLinha(Transaction &tr, const QString &sql, const QVariant &valor)
{
    // Each statement passed in must name its parameter :VALOR, the only one bound here.
    Query q(tr);
    q.setSql(sql);
    q.setParam(QStringLiteral("VALOR"), valor);
    q.open();
    // No row gives nullopt, which callers treat as "not registered". A row found with null columns
    // still gives a list, so the two cases stay distinct.
    if (q.eof())
        return std::nullopt;
    QVariantList linha;
    // The values keep the order of the select list, and callers pick them by position: with
    // "SELECT CODIGOMM, A_NOME", at(0) is the code and at(1) the name. Changing a statement's
    // columns means changing those positions too.
    for (int i = 0; i < q.fieldCount(); ++i)
        linha << q.value(i);
    return linha;
}

// A code typed into a grid: a whole number, or refused with the list's own message.
QVariant codigo(const Field &f, Prompter::Kind tipo, const QString &mensagem)
{
    // " 12 " gives 12, while "12a", "1.5" and an empty text are refused. The checks rely on recusa
    // not returning: otherwise 0 would be looked up here, and callers would read a row that was
    // not found.
    bool ok = false;
    const qlonglong n = f.asString().trimmed().toLongLong(&ok);
    if (!ok)
        recusa(tipo, mensagem);
    return n;
}

// Columns of one letter keep only the first character typed or picked ("Sim" is "S",
// "A-Acrescentar" is "A"), upper-cased.
bool reduzALetra(Field &f)
{
    // Returns true when the field was rewritten, and the callers then end their own check at once.
    // "sim" differs from its letter "S", so "S" is stored and the result is true; a plain "S" is
    // left alone and gives false, so the caller goes on to test it. A lower-case "s" is rewritten
    // as well.
    const QString texto = f.asString().trimmed();
    const QString letra = texto.left(1).toUpper();
    if (texto == letra)
        return false;
    f.setValue(letra.isEmpty() ? QVariant() : QVariant(letra));
    return true;
}

// An empty value is accepted, so these columns may stay blank; only a filled one must be S or N.
void verificaSimNao(Field &f)
{
    if (reduzALetra(f) || vazio(f))
        return;
    const QString v = f.asString();
    if (v != u"S" && v != u"N")
        recusa(Prompter::Kind::Information, QStringLiteral("Valores possiveis, somente S(im) ou N(ão)"));
}

// The check for COBRAR in four of the lists: PACOTE2, PACOTE3, PACOTE4 and PACOTE5. A blank is
// accepted here too, and any letter outside the four is refused.
void verificaCobrar(Field &f)
{
    if (reduzALetra(f) || vazio(f))
        return;
    static const QStringList validos = {QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("O")};
    if (!validos.contains(f.asString()))
        recusa(Prompter::Kind::Error, QStringLiteral("Valor informado inválido"));
}

} // namespace

// Gives each list its statement, defaults and checks without opening any. The checks are lambdas
// that hold this object and write into the list's own dataset, so they depend on the lists staying
// members of it.
void TCad_Pacote::montaListas()
{
    montaMateriais();
    montaConvenios();
    // In each montar call the last argument is the position of the WHERE line in the statement's
    // list, counted from 0: here 1, the second line. A join added before the WHERE has to move
    // that number as well.
    PacoteProc.montar(QStringLiteral("PACOTE4"),
                      {QStringLiteral("select * from PACOTE4"), QStringLiteral("WHERE PACOTE = :PACOTE")}, 1);
    PacoteProc.padrao(QStringLiteral("QUANTIDADE"), 1);
    PacoteProc.verifica(QStringLiteral("COBRAR"), verificaCobrar);
    montaProcedimentos();
    montaProfissionais();
    montaExtras();
    montaDiluentes();
}

// ---------------------------------------------------------------- materials

void TCad_Pacote::montaMateriais()
{
    // Both joins are LEFT, so a material stays in the list when its product or its doctor is not
    // found; only the joined names are then null. The WHERE line is number 4, after the select,
    // the FROM and the two joins.
    Materiais.montar(
        QStringLiteral("PACOTE2"),
        {QStringLiteral("SELECT P2.INDICE, P2.PACOTE, P2.CODIGO,  P2.QUANTIDADE, P2.Cobrar, P2.A_Medicos, P2.DISPENSAR, "
                        "P2.UNITARIO, M.a_nome as Medico, Matmed.CODIGOMM, CAST( MatMed.A_NOME as VarChar(50)) as A_NOME, "
                        "P2.A_ATIVO, P2.NOME, P2.LOTE, P2.VALIDADE"),
         QStringLiteral("FROM PACOTE2 P2"), QStringLiteral("LEFT JOIN MATMED Matmed ON (P2.CODIGO=Matmed.CODIGOMM)"),
         QStringLiteral("LEFT JOIN MEDICOS M ON (M.a_medicos=P2.a_medicos)"), QStringLiteral("WHERE P2.PACOTE=:PACOTE"),
         QStringLiteral("ORDER BY MatMed.A_NOME"), QStringLiteral("ASC")},
        4);
    Dataset &ds = Materiais.ds;
    Materiais.padrao(QStringLiteral("QUANTIDADE"), 1);
    Materiais.padrao(QStringLiteral("A_ATIVO"), QStringLiteral("S"));
    ds.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // VALOR and ATIVOESTOQUE are not columns of the statement: MateriaisCalcFields fills them for
    // each row, from two different databases.
    ds.addCalculatedField(QStringLiteral("VALOR"), FieldType::Numeric).setDisplayFormat(QStringLiteral("0.00"));
    ds.addCalculatedField(QStringLiteral("ATIVOESTOQUE"), FieldType::String, 1);
    ds.onCalcFields.add(this, [this](Dataset &d) { MateriaisCalcFields(d); });

    // Besides checking the code, this copies the product's code and name into the joined columns,
    // so the row shows them before it is saved and read again. A text that is no number and a
    // number that is not registered get the same message.
    Materiais.verifica(QStringLiteral("CODIGO"), [this](Field &f) {
        if (f.isNull())
            return;
        const QString msg = QStringLiteral("Item de Mat/Med. não Cadastrado!");
        const QVariant c = codigo(f, Prompter::Kind::Error, msg);
        const auto linha = primeiraLinha(
            m_fatura, QStringLiteral("SELECT CODIGOMM, A_NOME FROM MATMED WHERE CODIGOMM = :VALOR"), c);
        if (!linha)
            recusa(Prompter::Kind::Error, msg);
        Materiais.ds.fieldByName("CODIGOMM").setValue(linha->at(0));
        // Cut to 50 characters to match the CAST in the select, so the name typed in and the name
        // read back are the same.
        Materiais.ds.fieldByName("A_NOME").setValue(linha->at(1).toString().left(50));
    });
    for (const char *c : {"DISPENSAR", "UNITARIO", "A_ATIVO"})
        Materiais.verifica(QString::fromLatin1(c), verificaSimNao);
    Materiais.verifica(QStringLiteral("COBRAR"), verificaCobrar);
    Materiais.seletores = {{QStringLiteral("CODIGO"), QStringLiteral("ConsultaMatMed2"), true, true},
                           {QStringLiteral("A_MEDICOS"), QStringLiteral("Medicos"), false, true}};
}

// Runs for each row shown, so it keeps its two queries between calls and only changes their
// parameter. It writes nothing but the calculated fields.
void TCad_Pacote::MateriaisCalcFields(Dataset &ds)
{
    const QVariant codigo = ds.fieldByName("CODIGO").value();
    // The two queries are created together, so testing the first one is enough for both. A query
    // added here must be created in this same block.
    if (!m_preco) {
        m_preco = std::make_unique<Query>(m_fatura);
        // The newest price wins: with one of 10 dated January and one of 12 dated March, the row
        // shows 12.
        m_preco->setSql(QStringLiteral("SELECT FIRST 1 PRECO FROM MATMEDP WHERE CODIGOMM = :CODIGO ORDER BY DATA DESC"));
        // The product's status comes from the other connection, m_zelva, where PRODUTOS.NUMERO is
        // matched with the material's code. The price is read through m_fatura.
        m_ativo = std::make_unique<Query>(m_zelva);
        m_ativo->setSql(QStringLiteral("SELECT ATIVO FROM PRODUTOS WHERE NUMERO = :CODIGO"));
    }
    QVariant preco, ativo;
    // A row being included has no code yet; both queries are skipped, and it shows 0.00 and an
    // empty status.
    if (!codigo.isNull()) {
        m_preco->setParam(QStringLiteral("CODIGO"), codigo);
        preco = m_preco->singleValue();
        m_ativo->setParam(QStringLiteral("CODIGO"), codigo);
        ativo = m_ativo->singleValue();
    }
    // A material without a price shows 0, the same as one whose stored price is 0.
    ds.fieldByName("VALOR").setValue(preco.isNull() ? QVariant(0) : preco);
    ds.fieldByName("ATIVOESTOQUE").setValue(ativo.isNull() ? QVariant(QString()) : QVariant(ativo.toString().trimmed()));
}

// ---------------------------------------------------------------- insurer procedures

void TCad_Pacote::montaConvenios()
{
    // The select has two columns called A_NOME: the service's comes first and keeps the name, the
    // insurer's comes second and is reached as A_NOME_1. Swapping them would make the checks below
    // write each name into the wrong column.
    Convenios.montar(
        QStringLiteral("PACOTE3"),
        {QStringLiteral("SELECT P.INDICE, P.CODIGOSERV, P.PACOTE, P.QUANTIDADE, P.CODIGOAMB, P.CONVENIO, P.Cobrar, P.Valor, "
                        "S.GRUPOSUS, S.A_NOME, CV.A_NOME, P.GRAUPARTICIPACAO, P.MATERIAL, P.UNIDADENEGOCIO, "
                        "M.NOME AS NOMEMATERIAL, P.DESCONTO"),
         QStringLiteral("FROM PACOTE3 P"), QStringLiteral("LEFT JOIN MATCOLETA M ON (M.INDICE=P.MATERIAL) "),
         QStringLiteral("LEFT JOIN SERVICOS S ON (P.CODIGOSERV=S.CODIGOSERV) "),
         QStringLiteral("LEFT JOIN CONVENIO CV ON (P.CONVENIO=CV.CONVENIO) "), CondicaoConvenios,
         QStringLiteral("ORDER BY CV.A_NOME, P.INDICE"), QStringLiteral("ASC")},
        5);
    Convenios.padrao(QStringLiteral("QUANTIDADE"), 1);
    Dataset &ds = Convenios.ds;
    ds.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    ds.addField(QStringLiteral("DESCONTO")).setDisplayFormat(QStringLiteral("#,##0.000"));
    Convenios.verifica(QStringLiteral("COBRAR"), verificaCobrar);
    Convenios.verifica(QStringLiteral("CONVENIO"), [this](Field &f) {
        if (f.isNull())
            return;
        // The message is built from the text as typed, before it is converted, so it can also
        // quote a text that is not a number: "9x" gives "Convênio número:9x, não Cadastrado!".
        const QString msg = QStringLiteral("Convênio número:") + f.asString() + QStringLiteral(", não Cadastrado!");
        const auto linha = primeiraLinha(m_fatura, QStringLiteral("SELECT CONVENIO, A_NOME FROM CONVENIO WHERE CONVENIO = :VALOR"),
                                         codigo(f, Prompter::Kind::Error, msg));
        if (!linha)
            recusa(Prompter::Kind::Error, msg);
        Convenios.ds.fieldByName("A_NOME_1").setValue(linha->at(1));
    });
    Convenios.verifica(QStringLiteral("CODIGOAMB"), [this](Field &f) { ConveniosCODIGOAMBValidate(f); });
    Convenios.verifica(QStringLiteral("MATERIAL"), [this](Field &f) {
        if (vazio(f))
            return;
        const QString msg = QStringLiteral("Material não Cadastrado");
        const auto linha = primeiraLinha(m_fatura, QStringLiteral("SELECT NOME FROM MATCOLETA WHERE INDICE = :VALOR"),
                                         codigo(f, Prompter::Kind::Information, msg));
        if (!linha)
            recusa(Prompter::Kind::Information, msg);
        Convenios.ds.fieldByName("NOMEMATERIAL").setValue(linha->at(0));
    });
    Convenios.verifica(QStringLiteral("UNIDADENEGOCIO"), [this](Field &f) {
        // 0 stands for no business unit and is accepted without a lookup, like a blank. The select
        // has no column for the unit's name, so a unit that is found is only confirmed and nothing
        // is copied.
        if (vazio(f) || f.asString().trimmed() == u"0")
            return;
        const QString msg = QStringLiteral("Unidade de Negócio não Cadastrada!:") + f.asString();
        const auto linha = primeiraLinha(m_fatura, QStringLiteral("SELECT NOME FROM UNIDADENEGOCIO WHERE CODIGO = :VALOR"),
                                         codigo(f, Prompter::Kind::Warning, msg));
        if (!linha)
            recusa(Prompter::Kind::Warning, msg);
    });
    Convenios.seletores = {{QStringLiteral("CODIGOAMB"), QStringLiteral("ConsultaProc"), true, true},
                           {QStringLiteral("CONVENIO"), QStringLiteral("ConsultaConvenio"), true, true},
                           {QStringLiteral("UNIDADENEGOCIO"), QStringLiteral("UnidadeNegocio"), true, true},
                           {QStringLiteral("MATERIAL"), QStringLiteral("MatColeta"), true, true}};
}

// The list is closed and opened on each call, even for a null insurer, so the search runs on rows
// just read. The call moves the current row of a list shared through TDados; callers read the
// insurer's fields from that row, and should do so only after a true result.
bool TCad_Pacote::PosicionaConvenio(const QVariant &convenio)
{
    Dataset &lista = m_dados.Convenio();
    lista.close();
    lista.open();
    return !convenio.isNull() && lista.locate(QStringLiteral("CONVENIO"), convenio);
}

// Finds the service behind a typed procedure code. The fee tables to search belong to the row's
// insurer, so CONVENIO has to be filled before the code; without it no service can be found and
// the code is refused.
void TCad_Pacote::ConveniosCODIGOAMBValidate(Field &f)
{
    if (vazio(f))
        return;
    const QString codigo = f.asString().trimmed();
    // Compared as text and before any query, so these codes are refused for every insurer, even
    // where SERVICOS has them.
    for (const char *auxiliar : CodigosAuxiliares)
        if (codigo == QLatin1String(auxiliar))
            recusa(Prompter::Kind::Error, QStringLiteral("Não é necessário indicar os Auxiliares"));
    Dataset &ds = Convenios.ds;
    const bool achou = PosicionaConvenio(ds.fieldByName("CONVENIO").value());
    Dataset &convenio = m_dados.Convenio();
    std::optional<QVariantList> servico;
    if (achou) {
        // The insurer's fee table is tried before its charges table, and the first hit ends the
        // search. With TABHON 5 and TABTAXA 9, a code present in both is taken from table 5.
        for (const char *tabela : {"TABHON", "TABTAXA"}) {
            Query q(m_fatura);
            q.setSql(QStringLiteral("SELECT CODIGOSERV, TABELA, A_CODAMB, A_NOME FROM SERVICOS\n"
                                    "WHERE TABELA = :TABELA\nAND A_CODAMB = :CODIGO"));
            q.setParam(QStringLiteral("TABELA"), convenio.fieldByName(QString::fromLatin1(tabela)).value());
            q.setParam(QStringLiteral("CODIGO"), codigo);
            q.open();
            if (!q.eof()) {
                // Only columns 0 and 3 of the select are kept, CODIGOSERV and A_NOME; below they
                // are at(0) and at(1).
                servico = QVariantList{q.value(0), q.value(3)};
                break;
            }
        }
    }
    // Reached both when the insurer was not found and when neither table has the code. In the
    // first case the shared list is on no matching row, so the message goes out with an empty
    // insurer name.
    if (!servico) {
        const QString nome = achou ? convenio.fieldByName("A_NOME").asString().trimmed() : QString();
        Prompter::current().warning(QStringLiteral("Procedimento/Taxa ") + codigo
                                    + QStringLiteral(" não Cadastrado para o Convênio ") + nome + u'!');
        // The whole row is given up, not just this column, so other values typed in it are lost
        // too. SilentAbort then stops the assignment without a second message, as the warning was
        // already shown.
        ds.cancel();
        throw SilentAbort();
    }
    ds.fieldByName("CODIGOSERV").setValue(servico->at(0));
    ds.fieldByName("A_NOME").setValue(servico->at(1));
}

// ---------------------------------------------------------------- procedures

void TCad_Pacote::montaProcedimentos()
{
    // The description is joined through CODIGOAMB, while the user types A_CODAMB. The check on
    // A_CODAMB therefore has to set CODIGOAMB, or the row would show another description once read
    // again.
    Procedimentos.montar(
        QStringLiteral("PACOTE5"),
        {QStringLiteral("SELECT Pacote5.INDICE, Pacote5.PACOTE, Pacote5.QUANTIDADE, Pacote5.A_CODAMB, Pacote5.CODIGOAMB, "
                        "Pacote5.Cobrar, TabHonRel.PROCEDIMENTO"),
         QStringLiteral("FROM PACOTE5 Pacote5"),
         QStringLiteral("LEFT JOIN TABHONREL TabHonRel ON  ( TABHONREL.CODIGO = Pacote5.CODIGOAMB )  "),
         QStringLiteral("WHERE PACOTE5.PACOTE = :PACOTE"), QStringLiteral("ORDER BY TabHonrel.PROCEDIMENTO"),
         QStringLiteral("ASC")},
        3);
    Procedimentos.padrao(QStringLiteral("QUANTIDADE"), 1);
    // A new row starts with CODIGOAMB 1, and the check below replaces it only when the typed code
    // is found.
    Procedimentos.padrao(QStringLiteral("CODIGOAMB"), 1);
    Procedimentos.verifica(QStringLiteral("COBRAR"), verificaCobrar);
    Procedimentos.verifica(QStringLiteral("A_CODAMB"), [this](Field &f) {
        if (vazio(f))
            return;
        // The code is searched as text, unlike the product codes of the other lists, so leading
        // zeros count: "0101" and "101" are different codes.
        const auto linha = primeiraLinha(
            m_fatura, QStringLiteral("select Codigo, procedimento from tabhonrel where CBHPM04 = :VALOR"), f.asString().trimmed());
        if (!linha) {
            // The code stays as typed: the list keeps codes its fee table does not know yet.
            Prompter::current().warning(QStringLiteral("Procedimento não cadastrado"));
            return;
        }
        Procedimentos.ds.fieldByName("CODIGOAMB").setValue(linha->at(0));
        Procedimentos.ds.fieldByName("PROCEDIMENTO").setValue(linha->at(1));
    });
    Procedimentos.seletores = {{QStringLiteral("A_CODAMB"), QStringLiteral("Procedimentos"), true, true}};
}

void TCad_Pacote::SaiDaGradeProcedimentos()
{
    Dataset &ds = Procedimentos.ds;
    // Answering no neither saves nor cancels: the row stays in editing with what was typed.
    if (ds.isEditing() && Prompter::current().confirm(QStringLiteral("Deseja Gravar Registro?")))
        ds.post();
}

// ---------------------------------------------------------------- per professional

void TCad_Pacote::montaProfissionais()
{
    // Two A_NOME columns again: the professional's comes first and stays A_NOME, the product's
    // becomes A_NOME_1. OrdenaProfissionais relies on this naming and on the ORDER BY and ASC
    // lines being numbers 5 and 6.
    Profissionais.montar(
        QStringLiteral("PACOTE6"),
        {QStringLiteral("Select PACOTE6.INDICE, PACOTE6.PACOTE, PACOTE6.CODIGOMM, PACOTE6.A_MEDICOS, PACOTE6.TIPO, "
                        "PACOTE6.QUANTIDADE, PACOTE6.DATA2, PACOTE6.DATASINC, PACOTE6.COBRAR, Medicos.A_NOME, MatMed.A_NOME"),
         QStringLiteral("FROM PACOTE6"), QStringLiteral("LEFT JOIN MEDICOS ON (Medicos.A_MEDICOS = PACOTE6.A_MEDICOS )"),
         QStringLiteral("LEFT JOIN MATMED ON ( MATMED.CODIGOMM = PACOTE6.CODIGOMM )"),
         QStringLiteral("WHERE PACOTE6.PACOTE = :PACOTE"), QStringLiteral("ORDER BY PACOTE6.CODIGOMM"), QStringLiteral("ASC")},
        4);
    Profissionais.padrao(QStringLiteral("QUANTIDADE"), 1);
    // This check and the next only fill in the name with what BuscaCampoTabela returns; they have
    // no refusal of their own for an unknown code.
    Profissionais.verifica(QStringLiteral("A_MEDICOS"), [this](Field &f) {
        if (vazio(f))
            return;
        Profissionais.ds.fieldByName("A_NOME")
            .setValue(BuscaCampoTabela(QStringLiteral("MEDICOS"), QStringLiteral("A_MEDICOS"), f.value(), QStringLiteral("A_NOME")));
    });
    Profissionais.verifica(QStringLiteral("CODIGOMM"), [this](Field &f) {
        if (vazio(f))
            return;
        Profissionais.ds.fieldByName("A_NOME_1")
            .setValue(BuscaCampoTabela(QStringLiteral("MATMED"), QStringLiteral("CODIGOMM"), f.value(), QStringLiteral("A_NOME")));
    });
    // The value is only cut to its capital letter; which letter it is does not matter here.
    Profissionais.verifica(QStringLiteral("TIPO"), [](Field &f) { reduzALetra(f); });
    Profissionais.seletores = {{QStringLiteral("CODIGOMM"), QStringLiteral("ConsultaMatMed2"), true, true}};
}

void TCad_Pacote::OrdenaProfissionais(const QString &campo)
{
    // Turns the grid's column names into qualified ones, needed because A_NOME exists in both
    // joined tables. An ORDER BY column cannot be a bound parameter, so only names from this table
    // reach the statement, and any other title leaves the order as it was.
    static const QHash<QString, QString> colunas = {
        {QStringLiteral("TIPO"), QStringLiteral("PACOTE6.TIPO")},
        {QStringLiteral("CODIGOMM"), QStringLiteral("PACOTE6.CODIGOMM")},
        {QStringLiteral("A_NOME_1"), QStringLiteral("MATMED.A_NOME")},
        {QStringLiteral("A_MEDICOS"), QStringLiteral("PACOTE6.A_MEDICOS")},
        {QStringLiteral("A_NOME"), QStringLiteral("MEDICOS.A_NOME")},
        {QStringLiteral("QUANTIDADE"), QStringLiteral("PACOTE6.QUANTIDADE")},
    };
    const QString coluna = colunas.value(campo.toUpper());
    if (coluna.isEmpty())
        return;
    // A first click on QUANTIDADE orders ascending, a second descending, and a click on TIPO then
    // starts ascending again. m_ordemProf keeps the qualified name, such as "MATMED.A_NOME", and
    // that is what OrdemProfissionais returns.
    if (coluna == m_ordemProf) {
        m_profDesc = !m_profDesc;
    } else {
        m_ordemProf = coluna;
        m_profDesc = false;
    }
    QStringList &sql = Profissionais.ds.selectSql();
    sql[5] = QStringLiteral("ORDER BY ") + m_ordemProf;
    sql[6] = m_profDesc ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // A closed list is not opened just to be sorted; the changed statement is used the next time
    // its page is shown.
    if (Profissionais.ds.active())
        Profissionais.abre();
    emit mudou();
}

// ---------------------------------------------------------------- extra items per insurer

void TCad_Pacote::montaExtras()
{
    Extras.montar(QStringLiteral("PACOTEEXTRA"),
                  {QStringLiteral("SELECT P.INDICE, P.PACOTE, P.CODIGOMM, P.QUANTIDADE, P.TIPO, P.USER1, P.DATA1, P.USER2, "
                                  "P.DATA2, P.CONVENIO, MatMed.A_NOME, C.A_NOME AS NOMECONVENIO"),
                   QStringLiteral("FROM PACOTEEXTRA P"), QStringLiteral("LEFT JOIN MATMED Matmed ON (Matmed.CODIGOMM = P.CODIGOMM)"),
                   QStringLiteral("LEFT JOIN CONVENIO C ON (P.CONVENIO = C.CONVENIO)"), CondicaoExtras,
                   QStringLiteral("ORDER BY P.CODIGOMM"), QStringLiteral("ASC")},
                  4);
    Extras.padrao(QStringLiteral("QUANTIDADE"), 1);
    Extras.padrao(QStringLiteral("TIPO"), QStringLiteral("+"));
    Extras.aoIncluir = [this](Dataset &ds) {
        ds.fieldByName("USER1").setValue(usuario().toInt());
        ds.fieldByName("DATA1").setValue(QDateTime::currentDateTime());
        // While a filter is on, a new row starts with the filtered insurer; with another or none
        // it would vanish from the filtered list once read again. The name comes from the one
        // Filtra kept, which saves a query.
        if (m_convenioFiltro > 0) {
            ds.fieldByName("CONVENIO").setValue(m_convenioFiltro);
            ds.fieldByName("NOMECONVENIO").setValue(m_nomeConvenioFiltro);
        }
    };
    Extras.verifica(QStringLiteral("CODIGOMM"), [this](Field &f) {
        if (f.isNull())
            return;
        const QString msg = QStringLiteral("Item de Mat/Med. não Cadastrado!");
        const auto linha = primeiraLinha(m_fatura, QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = :VALOR"),
                                         codigo(f, Prompter::Kind::Error, msg));
        if (!linha)
            recusa(Prompter::Kind::Error, msg);
        Extras.ds.fieldByName("A_NOME").setValue(linha->at(0));
    });
    Extras.verifica(QStringLiteral("TIPO"), [](Field &f) {
        // Unlike the other checks, this one refuses a blank. New rows start with "+", so they pass
        // unless the user clears the column.
        const QString v = f.asString().trimmed();
        if (v != u"+" && v != u"-")
            recusa(Prompter::Kind::Error, QStringLiteral("Somente + - são valores validos para o campo"));
    });
    Extras.verifica(QStringLiteral("CONVENIO"), [this](Field &f) {
        if (f.isNull())
            return;
        const QString msg = QStringLiteral("Convênio não Cadastrado!");
        const auto linha = primeiraLinha(m_fatura, QStringLiteral("SELECT A_NOME FROM CONVENIO WHERE CONVENIO = :VALOR"),
                                         codigo(f, Prompter::Kind::Error, msg));
        if (!linha)
            recusa(Prompter::Kind::Error, msg);
        Extras.ds.fieldByName("NOMECONVENIO").setValue(linha->at(0));
    });
    Extras.seletores = {{QStringLiteral("CODIGOMM"), QStringLiteral("ConsultaMatMed2"), true, false},
                        {QStringLiteral("CONVENIO"), QStringLiteral("ConsultaConvenio"), true, false}};
}

// ---------------------------------------------------------------- diluents

void TCad_Pacote::montaDiluentes()
{
    // The INNER JOIN leaves out a row whose CODIGO is not in MATMED, while CODIGO2 may be missing
    // thanks to its LEFT JOIN. There is no ORDER BY, so the order of the rows is not fixed.
    Diluentes.montar(QStringLiteral("PACOTE_DILUENTE"),
                     {QStringLiteral("Select P.INDICE, P.CODIGO,P.CODIGO2, P.USER1,P.USER2, P.DATAUSER1, P.DATAUSER2, P.IP, "
                                     "P.VERSAO, P.IP1, P.VERSAO1,P.PACOTE, P.QUANTIDADE, M.A_NOME, P.DESCRICAO, M2.A_NOME AS A_NOME2"),
                      QStringLiteral("From PACOTE_DILUENTE P"), QStringLiteral("INNER JOIN MATMED M ON (M.CODIGOMM=P.CODIGO)"),
                      QStringLiteral("LEFT JOIN MATMED M2 ON (M2.CODIGOMM=P.CODIGO2)"), QStringLiteral("WHERE P.PACOTE = :PACOTE")},
                     4);
    Diluentes.padrao(QStringLiteral("QUANTIDADE"), 1);
    // Builds the same product check for both code columns, differing only in the column that
    // receives the name. The inner lambda copies the pointer, so it stays valid after this method
    // returns because string literals are passed.
    auto produto = [this](const char *nome) {
        return [this, nome](Field &f) {
            if (vazio(f))
                return;
            const QString msg = QStringLiteral("Produto não Cadastrado!");
            const auto linha = primeiraLinha(m_fatura, QStringLiteral("SELECT CODIGOMM, A_NOME FROM MATMED WHERE CODIGOMM = :VALOR"),
                                             codigo(f, Prompter::Kind::Error, msg));
            if (!linha)
                recusa(Prompter::Kind::Error, msg);
            Diluentes.ds.fieldByName(QString::fromLatin1(nome)).setValue(linha->at(1));
        };
    };
    Diluentes.verifica(QStringLiteral("CODIGO"), produto("A_NOME"));
    Diluentes.verifica(QStringLiteral("CODIGO2"), produto("A_NOME2"));
    Diluentes.seletores = {{QStringLiteral("CODIGO"), QStringLiteral("ConsultaMatMed2"), true, true},
                           {QStringLiteral("CODIGO2"), QStringLiteral("ConsultaMatMed2"), true, true}};
}

// ---------------------------------------------------------------- pages and the insurer filter

void TCad_Pacote::PaginaConteudoChange(int pagina)
{
    // Remembered so that Filtra and CancelaFiltro know whether the extra items are on screen.
    m_paginaConteudo = pagina;
    // At most one of these three lists is open at a time. Pages 0 and 4 match none of them, so
    // going there closes all three.
    const std::pair<ListaDoPacote *, int> porPagina[] = {{&Profissionais, 1}, {&Extras, 2}, {&Diluentes, 3}};
    for (auto [lista, p] : porPagina) {
        if (p == pagina)
            lista->abre();
        else
            lista->fecha();
    }
}

void TCad_Pacote::Filtra(int convenio)
{
    // Zero or a negative number does not clear a filter: the one in force stays, and only
    // CancelaFiltro removes it.
    if (convenio <= 0)
        return;
    m_convenioFiltro = convenio;
    // When the insurer is not found the name is empty, but the filter still applies and both lists
    // simply match on the number.
    m_nomeConvenioFiltro = PosicionaConvenio(convenio)
                               ? m_dados.Convenio().fieldByName("A_NOME").asString().trimmed()
                               : QString();
    // The value is bound under its own parameter name, next to the :PACOTE of the kit, and the
    // same map serves both lists.
    const QVariantMap valor = {{QStringLiteral("CONVENIO_FILTRO"), convenio}};
    Convenios.condicao(QStringLiteral("WHERE P.PACOTE=:PACOTE AND P.CONVENIO = :CONVENIO_FILTRO"), valor);
    Convenios.abre();
    Extras.condicao(QStringLiteral("WHERE P.PACOTE = :PACOTE AND P.CONVENIO = :CONVENIO_FILTRO"), valor);
    // On another page the extra items stay closed; their new condition takes effect when
    // PaginaConteudoChange opens them.
    if (m_paginaConteudo == 2)
        Extras.abre();
    emit mudou();
}

void TCad_Pacote::CancelaFiltro()
{
    // 0 means no filter, which is also what the defaults of a new extra item test for.
    m_convenioFiltro = 0;
    m_nomeConvenioFiltro.clear();
    // Called without values, since the restored condition no longer has the :CONVENIO_FILTRO
    // parameter.
    Convenios.condicao(CondicaoConvenios);
    Convenios.abre();
    Extras.condicao(CondicaoExtras);
    if (m_paginaConteudo == 2)
        Extras.abre();
    emit mudou();
}
