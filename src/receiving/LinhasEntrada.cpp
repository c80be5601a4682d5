/*
 * Keeps an entry's lines consistent while they are typed, copied in, saved and deleted. `monta`
 * attaches the rules to the dataset's events and must run before lines are worked on; from then on
 * the dataset drives the code. The field rules derive unit price, package price and line total
 * from one another, and write them with the rules held off so that one change doesn't set off the
 * next. The handlers before an edit or deletion remember the old product and units, which the
 * balance check, the sanitary log and the last-purchase update use later. BeforePost settles the
 * final figures, and AfterPost carries them to the product and stock rows.
 */
#include "receiving/LinhasEntrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/QuantidadeLinha.h"
#include "documento/SaldoDocumento.h"

#include <QDateTime>

#include <utility>

namespace {

// Halves go to the even digit: at two decimals 0.125 becomes 0.12 and 0.135 becomes 0.14.
constexpr auto Par = Decimal::Rounding::HalfEven;

// Lines carry a product code as typed; anything that is not a whole number finds nothing.
qint64 codigo(const QVariant &v)
{
    // Blank text and "12.5" both fail the conversion and give -1.
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

// Blank without a system context, which the callers' toInt() turns into user 0.
QString usuario()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

// Blank without a system context, so tests for "S" fail and tests for anything but "S" hold.
QString parametro(const QString &nome)
{
    return ContextoSistema::existe() ? LeParametroEmpresa(nome).trimmed() : QString();
}

// Only an exact "N" switches the balance checks on; without a context negative balances are
// accepted.
bool aceitaNegativo()
{
    return !ContextoSistema::existe() || ContextoSistema::atual().AceitaSaldoNegativo != u"N";
}

} // namespace

// Keeps references to the transaction and both datasets, so they must outlive this object. No
// handler is attached until `monta` runs.
LinhasEntrada::LinhasEntrada(Transaction &tr, Dataset &cabecalho, Dataset &linhas, const QString &estoque, Tela tela,
                             QObject *dono)
    : m_tr(tr), m_cabecalho(cabecalho), m_linhas(linhas), m_estoque(estoque), m_tela(std::move(tela)), m_dono(dono)
{
}

// The total from packages: 3 at 12.35 give 37.05.
Decimal LinhasEntrada::TotalCaixa(Decimal quantidade, Decimal precoCompra)
{
    return (quantidade * precoCompra).rounded(2, Par);
}

// The total from units, for a line without a package price. Rounding comes once, on the full
// product: factor 12, unit price 1.0292 and 3 packages give 37.0512, so 37.05.
Decimal LinhasEntrada::TotalUnitario(Decimal fator, Decimal unitario, Decimal quantidade)
{
    return (fator * unitario * quantidade).rounded(2, Par);
}

// To be called once, as a second call would attach each handler again and run it twice. The
// handlers hold `this`, so the object must live as long as the lines can still raise events.
void LinhasEntrada::monta()
{
    // Counted at the dock, a line starts at 0 and takes what was counted.
    LimitaQuantidade(m_linhas, QStringLiteral("QUANTIDADE"), {.semLimites = [this] { return xconferencia == u"S"; }});
    LimitaTotalLinha(m_linhas, QStringLiteral("QUANTIDADE"), QStringLiteral("PRECOCOMPRA"));
    for (const char *c : {"PRECOCOMPRA", "LIQUIDO", "MARCA", "MOVSTOK", "LOCALIZACAO", "DESCONTO", "IPI"})
        m_linhas.addField(QString::fromLatin1(c));
    m_linhas.fieldByName("PRECOCOMPRA").setDisplayLabel(QStringLiteral("Preço Caixa"));
    m_linhas.fieldByName("LIQUIDO").setDisplayLabel(QStringLiteral("Total"));
    m_linhas.fieldByName("MARCA").setDisplayLabel(QStringLiteral("Marca"));

    m_linhas.afterInsert.add(m_dono, [this](Dataset &ds) { AfterInsert(ds); });
    m_linhas.beforeEdit.add(m_dono, [this](Dataset &ds) { BeforeEdit(ds); });
    m_linhas.afterEdit.add(m_dono, [this](Dataset &ds) { AfterEdit(ds); });
    m_linhas.beforeDelete.add(m_dono, [this](Dataset &ds) { BeforeDelete(ds); });
    m_linhas.afterDelete.add(m_dono, [this](Dataset &ds) { AfterDelete(ds); });
    m_linhas.beforePost.add(m_dono, [this](Dataset &ds) { BeforePost(ds); });
    m_linhas.afterPost.add(m_dono, [this](Dataset &ds) { AfterPost(ds); });
    // The one gate for the field rules: while m_regrasInternas is above zero, a value set by code
    // is stored without its rule running. The dataset events above don't pass through it and keep
    // running.
    auto regra = [this](const char *campo, void (LinhasEntrada::*fn)(Field &)) {
        m_linhas.fieldByName(QString::fromLatin1(campo)).onValidate.add(m_dono, [this, fn](Field &f) {
            if (m_regrasInternas == 0)
                (this->*fn)(f);
        });
    };
    regra("NUMERO", &LinhasEntrada::NUMEROValidate);
    regra("FATOR", &LinhasEntrada::FATORValidate);
    regra("QUANTIDADE", &LinhasEntrada::QUANTIDADEValidate);
    regra("PRECOCOMPRA", &LinhasEntrada::PRECOCOMPRAValidate);
    regra("UNITARIO", &LinhasEntrada::UNITARIOValidate);
    regra("VALIDADE", &LinhasEntrada::VALIDADEValidate);
    regra("LOCALIZACAO", &LinhasEntrada::LOCALIZACAOValidate);

    // Without a context or an ini file the text is blank and restricted products stay refused.
    const QString ini = ContextoSistema::existe() && ContextoSistema::atual().IniConfig()
                            ? ContextoSistema::atual().IniConfig()->readString(QStringLiteral("entrada"),
                                                                             QStringLiteral("restritosaceitos"))
                            : QString();
    RestritosAceitos = ini.trimmed().toUpper() == u"S";
}

// A closed or empty header gives a blank type, which matches none of the types tested here, so the
// steps tied to a type are skipped.
QString LinhasEntrada::TipoEntrada(const Dataset &cabecalho)
{
    return cabecalho.active() && !cabecalho.isEmpty() ? cabecalho.fieldByName("TIPOENTRADA").asString().trimmed()
                                                      : QString();
}

// ---------------------------------------------------------------- new line

void LinhasEntrada::AfterInsert(Dataset &ds)
{
    // AfterPost reads this to tell the log what kind of change was saved: "I" here, "A" after an
    // edit.
    EstadoRegistro = QStringLiteral("I");
    {
        // Held off while the defaults go in; otherwise the price and quantity rules would work on
        // a line that is only half filled.
        RegrasQuietas i(*this);
        auto poe = [&ds](const char *c, const QVariant &v) { ds.fieldByName(QString::fromLatin1(c)).setValue(v); };
        // The insert trigger gives the key; 0 stands in until the row is posted.
        poe("SEQUENCIA", 0);
        poe("ENTRADA", m_tela.numero());
        poe("MOVSTOK", m_estoque);
        poe("PRECOCOMPRA", 0);
        // Zero under conference, so that a line counts nothing until someone has counted it.
        poe("QUANTIDADE", xconferencia == u"S" ? 0 : 1);
        poe("DESCONTO", 0);
        poe("IPI", 0);
        poe("FATOR", 1);
        poe("USER1", usuario().toInt());
        poe("DATA1", QDateTime::currentDateTime());
        if (ContextoSistema::existe()) {
            poe("IP", ContextoSistema::atual().IPMaquina.left(16));
            poe("VERSAO", ContextoSistema::atual().VersaoSistema.left(20));
        }
    }
    // Checked once the row exists, so the row is cancelled before the refusal; otherwise an
    // unfinished line would stay open in the grid.
    if (parametro(QStringLiteral("TransfPeloBancoDados")) == u"S" && tipoEntrada() == u"3") {
        ds.cancel();
        recusa(Prompter::Kind::Error, QStringLiteral("impossível incluir produto,\rTransferência já realizada."));
    }
}

// ---------------------------------------------------------------- field rules

void LinhasEntrada::guardaTransferencia()
{
    // The rules of NUMERO, FATOR and QUANTIDADE start with this. An entry whose EMPENHO begins
    // with "TR" takes changes only on the special page, or while the line is still being inserted.
    if (m_cabecalho.fieldByName("EMPENHO").asString().startsWith(QStringLiteral("TR")) && !PaginaEspecialAtiva
        && m_linhas.state() != Dataset::State::Insert)
        recusa(Prompter::Kind::Error,
               QStringLiteral("Essa entrada não pode ser alterada manualmente por se tratar de uma transferência"));
}

// Used by the price, factor and quantity rules, each of which decides first whether the total
// comes from packages or from units.
void LinhasEntrada::aplicaTotaisLinha(const Decimal &total)
{
    RegrasQuietas i(*this);
    m_linhas.fieldByName("LIQUIDO").setAsDecimal(total);
}

// Refuses an unusable product before any field is touched, then fills in its descriptive columns,
// then proposes a price. The three price sources run in order and each may replace the previous
// one, so their order is their precedence.
void LinhasEntrada::NUMEROValidate(Field &f)
{
    guardaTransferencia();
    // A cleared code is accepted without a lookup.
    if (f.isNull())
        return;
    const qint64 numero = codigo(f.value());
    Query q(m_tr);
    // The left join keeps a product with no row in this stock: its MOVIMENTO is null and counts as
    // unrestricted. The join to MEDIDAS is an inner one, so a product without a matching measure
    // is reported as not registered.
    q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME, P.ATIVO, PS.MOVIMENTO, P.CODPUBLICO, Medidas.NOME as NOMEMEDIDA, "
                            "P.ANTIBIOTICO, P.CONTROLADO FROM PRODUTOS P "
                            "INNER JOIN MEDIDAS ON (Medidas.UNIDADE=P.COD_EMBALAGEM) "
                            "LEFT JOIN PRODSTOK PS ON ((PS.PRODUTO=P.NUMERO) AND (PS.STOK=:STOK)) WHERE P.NUMERO=:NUMERO"));
    // A stock code that isn't a number becomes -1, which still lets the product itself be found.
    bool ok = false;
    const int stok = m_estoque.toInt(&ok);
    q.setParam(QStringLiteral("STOK"), ok ? stok : -1);
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.open();
    const QString texto = f.asString().trimmed();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Produto não Cadastrado!\rCodigo:") + texto);
    const QString nome = q.value(QStringLiteral("A_NOME")).toString();
    if (q.value(QStringLiteral("ATIVO")).toString().trimmed() != u"S")
        recusa(Prompter::Kind::Information, QStringLiteral("Produto: ") + texto + QStringLiteral(" - ") + nome
                                                + QStringLiteral(" encontra-se desativado.") + QStringLiteral("\r")
                                                + QStringLiteral("Dúvidas, entre em contato com o setor")
                                                + QStringLiteral("\r") + QStringLiteral("do Estoque"));
    if (!RestritosAceitos && q.value(QStringLiteral("MOVIMENTO")).toString().trimmed() == u"N")
        recusa(Prompter::Kind::Information,
               QStringLiteral("Produto: ") + texto + QStringLiteral(" - ") + nome
                   + QStringLiteral(" encontra-se com restrição a movimentação") + QStringLiteral("\r")
                   + QStringLiteral("no estoque atual. Dúvidas, entre em contato com o setor") + QStringLiteral("\r")
                   + QStringLiteral("do Estoque"));

    const QString tipo = tipoEntrada();
    // The flags belong to the fields and not to the row, so they are set both ways: choosing an
    // ordinary product after a controlled one lifts the requirement again. acrescentaCopiadas
    // turns buscalote off to keep this block from running.
    if (buscalote && tipo != u"3" && tipo != u"9" && parametro(QStringLiteral("Lote/ValidadeObrigControlado")) == u"S") {
        const bool exige = q.value(QStringLiteral("CONTROLADO")).toString().trimmed() == u"S"
                           || q.value(QStringLiteral("ANTIBIOTICO")).toString().trimmed() == u"S";
        for (const char *c : {"LOTE", "VALIDADE", "MARCA"})
            m_linhas.fieldByName(QString::fromLatin1(c)).setRequired(exige);
    }
    {
        // These columns are looked up with findField because the lines' query may not have them.
        RegrasQuietas i(*this);
        if (Field *n = m_linhas.findField("A_NOME"))
            n->setValue(nome);
        if (Field *m = m_linhas.findField("NOMEMEDIDA"))
            m->setValue(q.value(QStringLiteral("NOMEMEDIDA")));
        const QString publico = q.value(QStringLiteral("CODPUBLICO")).toString();
        if (codPublico && !publico.trimmed().isEmpty())
            if (Field *c = m_linhas.findField("CODPUBLICO"))
                c->setValue(publico);
    }

    const QDate data = m_cabecalho.fieldByName("DATA").asDate();
    // Set with the rules live, so the total follows the proposed price. On a new line the factor
    // is 1, which makes package and unit price the same.
    auto precos = [this](const Decimal &preco) {
        m_linhas.fieldByName("PRECOCOMPRA").setAsDecimal(preco);
        m_linhas.fieldByName("UNITARIO").setAsDecimal(preco);
    };
    static const QStringList tiposCusto = {"2", "3", "4", "6", "A", "P", "8"};
    // Only a line whose unit price is still zero gets this cost, so a price already there survives
    // a change of product.
    if (parametro(QStringLiteral("PerguntaBPO")) == u"S" && tiposCusto.contains(tipo)
        && m_linhas.fieldByName("UNITARIO").asDecimal() == Decimal()) {
        Query c(m_tr);
        c.setSql(QStringLiteral("Select custo2 from ProdutoCMU(:produto, :data1, :data2,:stok)"));
        c.setParam(QStringLiteral("produto"), numero);
        c.setParam(QStringLiteral("data1"), data.toString(QStringLiteral("dd/MM/yyyy")));
        c.setParam(QStringLiteral("data2"), data.toString(QStringLiteral("dd/MM/yyyy")));
        c.setParam(QStringLiteral("stok"), 0);
        c.open();
        // A missing or zero cost proposes nothing.
        if (!c.eof() && Convert::toDecimal(c.value(0)) > Decimal())
            precos(Convert::toDecimal(c.value(0)));
    }
    // Under this parameter the unit price comes from the cost table, and the rules of FATOR and
    // QUANTIDADE don't recompute it. Setting it runs its own rule, which fills the package price
    // when that is zero.
    if (parametro(QStringLiteral("EntradaValor")) == u"S") {
        Query c(m_tr);
        c.setSql(QStringLiteral("select valor from prodcusto where produto = :P"));
        c.setParam(QStringLiteral("P"), numero);
        c.open();
        if (!c.eof())
            m_linhas.fieldByName("UNITARIO").setValue(c.value(0));
    }
    // Takes the newest priced purchase dated up to the entry's date. Later purchases are left out,
    // so an entry typed with a past date gets the price known on that day. It comes last and so
    // prevails over the sources above.
    if ((tipo == u"2" || tipo == u"4") && parametro(QStringLiteral("EmprestimoCusto")) == u"S") {
        Query c(m_tr);
        c.setSql(QStringLiteral("select first 1 entra1.data, entra2.unitario from entra1 "
                                "inner join entra2 on (entra2.entrada = entra1.numero) "
                                "where entra2.numero=:P and entra1.tipoentrada='1' and entra1.data<=:D "
                                "and entra2.unitario>0 order by 1 desc"));
        c.setParam(QStringLiteral("P"), numero);
        c.setParam(QStringLiteral("D"), data);
        c.open();
        if (!c.eof())
            precos(Convert::toDecimal(c.value(1)).rounded(2, Par));
    }
}

// A new factor spreads the same package price over another number of units. At 120 a package,
// going from 12 to 10 moves the unit price from 10 to 12 and leaves the total alone. A zero factor
// skips the division.
void LinhasEntrada::FATORValidate(Field &f)
{
    guardaTransferencia();
    const Decimal preco = m_linhas.fieldByName("PRECOCOMPRA").asDecimal();
    const Decimal fator = Convert::toDecimal(f.value());
    if (preco != Decimal())
        aplicaTotaisLinha(TotalCaixa(m_linhas.fieldByName("QUANTIDADE").asDecimal(), preco));
    // Without a package price there is nothing to divide: the typed unit price stays.
    if (parametro(QStringLiteral("EntradaValor")) != u"S" && fator != Decimal() && preco != Decimal()) {
        RegrasQuietas i(*this);
        m_linhas.fieldByName("UNITARIO").setAsDecimal((preco / fator).rounded(4, Par));
    }
}

// A package price decides the total when there is one. Without it the units do: factor 12, unit
// price 0.50 and quantity 2 give 12.00.
void LinhasEntrada::QUANTIDADEValidate(Field &f)
{
    guardaTransferencia();
    // Read from the field being validated, as the other rules do with their own; the remaining
    // figures come from the line.
    const Decimal quantidade = Convert::toDecimal(f.value());
    const Decimal preco = m_linhas.fieldByName("PRECOCOMPRA").asDecimal();
    const Decimal fator = m_linhas.fieldByName("FATOR").asDecimal();
    aplicaTotaisLinha(preco != Decimal()
                          ? TotalCaixa(quantidade, preco)
                          : TotalUnitario(fator, m_linhas.fieldByName("UNITARIO").asDecimal(), quantidade));
    if (parametro(QStringLiteral("EntradaValor")) != u"S" && fator != Decimal() && preco != Decimal()) {
        RegrasQuietas i(*this);
        m_linhas.fieldByName("UNITARIO").setAsDecimal((preco / fator).rounded(4, Par));
    }
}

// The total comes from the package price and not from the rounded unit price. With price 10,
// factor 7 and quantity 100 the total is 1000.00, whereas the unit price of 1.4286 would give
// 1000.02.
void LinhasEntrada::PRECOCOMPRAValidate(Field &f)
{
    const Decimal preco = Convert::toDecimal(f.value());
    const Decimal quantidade = m_linhas.fieldByName("QUANTIDADE").asDecimal();
    const Decimal fator = m_linhas.fieldByName("FATOR").asDecimal();
    if (preco != Decimal()) {
        aplicaTotaisLinha(TotalCaixa(quantidade, preco));
        if (fator != Decimal()) {
            RegrasQuietas i(*this);
            m_linhas.fieldByName("UNITARIO").setAsDecimal((preco / fator).rounded(4, Par));
        }
    } else {
        // With the package price cleared, the unit price stays as it was and carries the total.
        aplicaTotaisLinha(TotalUnitario(fator, m_linhas.fieldByName("UNITARIO").asDecimal(), quantidade));
    }
}

void LinhasEntrada::UNITARIOValidate(Field &f)
{
    const Decimal unitario = Convert::toDecimal(f.value());
    const Decimal preco = m_linhas.fieldByName("PRECOCOMPRA").asDecimal();
    const Decimal quantidade = m_linhas.fieldByName("QUANTIDADE").asDecimal();
    const Decimal fator = m_linhas.fieldByName("FATOR").asDecimal();
    // An existing package price still rules the total, so a typed unit price changes nothing but
    // itself.
    if (preco != Decimal()) {
        aplicaTotaisLinha(TotalCaixa(quantidade, preco));
        return;
    }
    {
        // Quiet, or the package price's rule would divide it back and overwrite the unit price
        // just typed. Factor 12 at 0.50 gives a package price of 6.
        RegrasQuietas i(*this);
        m_linhas.fieldByName("PRECOCOMPRA").setAsDecimal(fator * unitario);
    }
    aplicaTotaisLinha(TotalUnitario(fator, unitario, quantidade));
}

void LinhasEntrada::VALIDADEValidate(Field &f)
{
    if (f.isNull())
        return;
    const QDate validade = f.asDate();
    const QDate hoje = QDate::currentDate();
    QString pergunta;
    // Today's date isn't expired yet: it falls in the second question, which covers today up to
    // and including 60 days ahead. Later dates pass without asking.
    if (validade < hoje)
        pergunta = QStringLiteral("Produto com validade vencida! Gostaria realmente de prosseguir com a entrada do item?");
    else if (validade <= hoje.addDays(60))
        pergunta = QStringLiteral("Produto com data de validade próximo do vencimento! Gostaria realmente de prosseguir "
                                  "com a entrada do item?");
    // Anything but a Yes rejects the date, and SilentAbort does so without a further message,
    // since the user has just answered one.
    if (!pergunta.isEmpty()
        && Prompter::current().message(Prompter::Kind::Confirmation, pergunta, Prompter::Yes | Prompter::No)
               != Prompter::mrYes)
        throw SilentAbort();
}

// The place must belong to the header's stock. An unknown one only brings a warning, and the value
// is kept.
void LinhasEntrada::LOCALIZACAOValidate(Field &f)
{
    if (f.isNull())
        return;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT SEQUENCIA FROM LOCALIZAPROD WHERE SEQUENCIA = :S AND STOK = :E"));
    q.setParam(QStringLiteral("S"), codigo(f.value()));
    q.setParam(QStringLiteral("E"), m_cabecalho.fieldByName("STOK").asString().trimmed().toInt());
    q.open();
    if (q.eof())
        Prompter::current().message(Prompter::Kind::Warning, QStringLiteral("Localização não cadastro."));
}

// ---------------------------------------------------------------- guards

void LinhasEntrada::BeforeEdit(Dataset &ds)
{
    // Taken before the user can change anything. ChecaSaldoAlteracaoItem weighs the new figures
    // against these, and the log records them as the origin of the change.
    produtoAntigo = ds.fieldByName("NUMERO").asLargeInt();
    // Exact units: a fractional package count must weigh what it moved.
    QuantidadeAntiga = ds.fieldByName("QUANTIDADE").asDecimal() * ds.fieldByName("FATOR").asDecimal();
}

void LinhasEntrada::AfterEdit(Dataset &ds)
{
    // Marks the coming save as an alteration. The stamps below go to the second set of user, date,
    // machine and version columns, leaving those of the insertion intact.
    EstadoRegistro = QStringLiteral("A");
    RegrasQuietas i(*this);
    ds.fieldByName("USER2").setValue(usuario().toInt());
    ds.fieldByName("DATA2").setValue(QDateTime::currentDateTime());
    if (ContextoSistema::existe()) {
        ds.fieldByName("IP1").setValue(ContextoSistema::atual().IPMaquina.left(16));
        ds.fieldByName("VERSAO1").setValue(ContextoSistema::atual().VersaoSistema.left(20));
    }
    qtde_antiga = QuantidadeAntiga;
    numero_antiga = produtoAntigo;
}

// Checks the balance first, so a refusal stops the deletion before any remembered value is
// replaced. AfterDelete can no longer read the deleted row and depends on what is stored here.
void LinhasEntrada::BeforeDelete(Dataset &ds)
{
    const qint64 produto = ds.fieldByName("NUMERO").asLargeInt();
    const Decimal unidades = ds.fieldByName("QUANTIDADE").asDecimal() * ds.fieldByName("FATOR").asDecimal();
    // The check needs both a context and its `dados`; without them the deletion goes ahead
    // unchecked.
    if (!aceitaNegativo() && ContextoSistema::existe() && ContextoSistema::atual().dados) {
        const QString data = m_cabecalho.fieldByName("DATA").asDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (!ContextoSistema::atual().dados->DCalcSaldoIntegro(int(produto), data, QDate::currentDate(),
                                                               QStringLiteral("1"), unidades,
                                                               ds.fieldByName("ENTRADA").asLargeInt()))
            recusa(Prompter::Kind::Warning, QStringLiteral("Não é possivel a Exclusão do Item de Entrada do Estoque\rpois "
                                                           "o mesmo ira deixar o estoque negativo"));
    }
    // From here the deletion is accepted and its product, units and key are kept. The units are
    // packages times factor, so 2 packages of 12 count as 24.
    numero_antiga = produto;
    produtoAntigo = produto;
    QuantidadeAntiga = unidades;
    EstadoRegistro = QStringLiteral("D");
    m_sequenciaExcluida = ds.fieldByName("SEQUENCIA").value();
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT CONTROLADO FROM PRODUTOS WHERE NUMERO = :P"));
    q.setParam(QStringLiteral("P"), produto);
    // Read now for AfterDelete, which logs the deletion only for a controlled product. A product
    // not found leaves it blank.
    xControlado = q.singleValue().toString().trimmed();
}

// True means the edit would push the balance below zero and the user has already been told why, so
// the caller only has to stop the save.
bool LinhasEntrada::ChecaSaldoAlteracaoItem()
{
    if (aceitaNegativo())
        return false;
    const qint64 produto = codigo(m_linhas.fieldByName("NUMERO").value());
    const Decimal nova = m_linhas.fieldByName("QUANTIDADE").asDecimal() * m_linhas.fieldByName("FATOR").asDecimal();
    const QDate data = m_cabecalho.fieldByName("DATA").asDate();
    const QString stok = m_cabecalho.fieldByName("STOK").asString().trimmed();

    // A changed product takes the old quantity out of the old product and puts the new one
    // into the new product: only the old one can fall.
    const qint64 pesado = produtoAntigo != 0 ? produtoAntigo : produto;
    // Cutting 24 units to 10 gives -14. Moving the line to another product gives -24 for the old
    // one, whatever the new quantity is.
    const Decimal variacao = pesado == produto ? nova - QuantidadeAntiga : -QuantidadeAntiga;
    // An edit that leaves the product with as much as before, or more, can't cause a shortage, so
    // it skips the queries.
    if (variacao >= Decimal())
        return false;

    Query n(m_tr);
    n.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"));
    n.setParam(QStringLiteral("P"), pesado);
    const QString nome = n.singleValue().toString();
    const QString inicio = QStringLiteral("Nenhum usuário está autorizado a Excluir uma Entrada\rque deixará o saldo "
                                          "negativo\rProduto: ")
                           + nome;
    // With cc11 "S" the balance is taken at the entry's date, passed as both ends of the period,
    // and the message shows it. Otherwise SaldoDocumento supplies the balance for the stock.
    if (cc11 == u"S") {
        Query q(m_tr);
        q.setSql(QStringLiteral("SELECT SALDO2 FROM PRODUTOCMU(:P, :D1, :D2, :S)"));
        q.setParam(QStringLiteral("P"), pesado);
        q.setParam(QStringLiteral("D1"), data.toString(QStringLiteral("dd/MM/yyyy")));
        q.setParam(QStringLiteral("D2"), data.toString(QStringLiteral("dd/MM/yyyy")));
        q.setParam(QStringLiteral("S"), stok.toInt());
        const Decimal saldo = Convert::toDecimal(q.singleValue());
        // A balance of exactly zero is allowed: 14 with a change of -14 passes, while 10 with the
        // same change is refused.
        if (saldo + variacao < Decimal()) {
            Prompter::current().message(Prompter::Kind::Warning,
                                        inicio + QStringLiteral("\r") + QStringLiteral("Data: ")
                                            + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Saldo: ")
                                            + saldo.toString());
            return true;
        }
        return false;
    }
    if (SaldoDocumento::Saldo(m_tr, pesado, stok.toInt()) + variacao < Decimal()) {
        Prompter::current().message(Prompter::Kind::Warning, inicio);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- saving

void LinhasEntrada::BeforePost(Dataset &ds)
{
    // A line without a product is left to the dataset's own checks.
    if (ds.fieldByName("NUMERO").isNull())
        return;
    // Comes before the fields are rewritten, so a stopped save leaves the line as typed. New lines
    // only add stock and aren't weighed.
    if (ds.state() == Dataset::State::Edit && ChecaSaldoAlteracaoItem())
        throw SilentAbort();
    RegrasQuietas i(*this);
    // Rounded before the total is worked out, so that the saved total agrees with the saved unit
    // price.
    const Decimal unitario = ds.fieldByName("UNITARIO").asDecimal().rounded(4, Par);
    ds.fieldByName("UNITARIO").setAsDecimal(unitario);
    // The header's stock has the last word, replacing what AfterInsert put there.
    ds.fieldByName("MOVSTOK").setValue(m_cabecalho.fieldByName("STOK").asString().trimmed());
    const Decimal quantidade = ds.fieldByName("QUANTIDADE").asDecimal();
    const Decimal preco = ds.fieldByName("PRECOCOMPRA").asDecimal();
    // Worked out again at each save, because copied lines have their field rules held off and
    // nothing else would settle their total.
    ds.fieldByName("LIQUIDO").setAsDecimal(
        preco != Decimal() ? TotalCaixa(quantidade, preco)
                           : TotalUnitario(ds.fieldByName("FATOR").asDecimal(), unitario, quantidade));
    // Only lines with no positive unit price go on to the checks below, which depend on the entry
    // type and on options.
    if (unitario > Decimal())
        return;
    const QString tipo = tipoEntrada();
    // A lambda so that the product's name is queried only when a refusal needs it.
    auto produto = [&] {
        Query q(m_tr);
        q.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"));
        q.setParam(QStringLiteral("P"), ds.fieldByName("NUMERO").asLargeInt());
        return ds.fieldByName("NUMERO").asString().trimmed() + QStringLiteral(" ")
               + q.singleValue().toString();
    };
    if (tipo == u"3" && xchecaValorTransEntrada == u"S")
        recusa(Prompter::Kind::Error, QStringLiteral("Não é permitido realizar entrada do produto\rProduto : ") + produto()
                                          + QStringLiteral("\r") + QStringLiteral("com valor unitário zero"));
    if ((tipo == u"1" || tipo == u"2") && xchecarValorZeradoEntrada == u"S")
        recusa(Prompter::Kind::Error,
               QStringLiteral("Não é permitido realizar entrada do produto, com o tipo compra, ou emprestimo\rProduto : ")
                   + produto() + QStringLiteral("\r") + QStringLiteral("com valor unitário zero"));
}

// Writes one log row per change, with quantities in units and not packages.
void LinhasEntrada::gravaLogSanitario(const QVariant &chave, const QString &status, qint64 produto,
                                     const Decimal &quantidade)
{
    Query q(m_tr);
    q.setSql(QStringLiteral(
        "INSERT INTO LOGMOVIMENTACAO (INDICE, CHAVE, TIPO, STATUS, STOK, PRODUTOORIGEM, QUANTIDADEORIGEM, "
        "PRODUTODESTINO, QUANTIDADEDESTINO, USUARIO, DATA, IP1, VERSAO1) "
        "VALUES (999999999, :CHAVE, 'E', :STATUS, :STOK, :PO, :QO, :PD, :QD, :USUARIO, :DATA, :IP1, :VERSAO1)"));
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.setParam(QStringLiteral("STATUS"), status);
    q.setParam(QStringLiteral("STOK"), m_estoque.toInt());
    // Only an alteration has an origin: its old product and units are filled in, and both stay
    // null for an insertion or a deletion.
    const bool alteracao = status == u"A";
    q.setParam(QStringLiteral("PO"), alteracao ? QVariant(produtoAntigo) : QVariant());
    q.setParam(QStringLiteral("QO"), alteracao ? QVariant(qint64(QuantidadeAntiga.rounded(0, Par).toInt64())) : QVariant());
    q.setParam(QStringLiteral("PD"), produto);
    // The log takes whole units, with halves going to the even number: 2.5 is logged as 2 and 3.5
    // as 4.
    q.setParam(QStringLiteral("QD"), qint64(quantidade.rounded(0, Par).toInt64()));
    q.setParam(QStringLiteral("USUARIO"), usuario().toInt());
    q.setParam(QStringLiteral("DATA"), QDateTime::currentDateTime());
    q.setParam(QStringLiteral("IP1"), ContextoSistema::existe() ? ContextoSistema::atual().IPMaquina.left(16) : QString());
    q.setParam(QStringLiteral("VERSAO1"),
               ContextoSistema::existe() ? ContextoSistema::atual().VersaoSistema.left(20) : QString());
    q.exec();
}

void LinhasEntrada::AfterPost(Dataset &ds)
{
    const QVariant sequencia = ds.postedValue(QStringLiteral("SEQUENCIA"));
    const qint64 produto = ds.fieldByName("NUMERO").asLargeInt();
    const Decimal unitario = ds.fieldByName("UNITARIO").asDecimal();
    const Decimal quantidade = ds.fieldByName("QUANTIDADE").asDecimal();
    const Decimal fator = ds.fieldByName("FATOR").asDecimal();
    const QVariant localizacao = ds.fieldByName("LOCALIZACAO").value();
    const QDate data = m_cabecalho.fieldByName("DATA").asDate();
    const int stok = m_cabecalho.fieldByName("STOK").asString().trimmed().toInt();
    const QString estado = EstadoRegistro;

    // Only a type "1" entry with a price counts as the product's last purchase. While writes are
    // deferred the map keeps one entry per product: two lines at 10 and then 12 leave 12 and cost
    // one update.
    if (tipoEntrada() == u"1" && unitario != Decimal()) {
        if (m_comprasAdiadas > 0)
            m_ultCompraProduto[produto] = {data, unitario};
        else
            gravaUltimaCompraProduto(produto, {data, unitario});
    }

    // A location of 0 counts as none and leaves the stock row's own location alone.
    if (xlocalizaProduto == u"S" && !localizacao.isNull() && localizacao.toInt() != 0) {
        Query q(m_tr);
        q.setSql(QStringLiteral("update prodstok set localizacao = :L where stok = :S and produto = :P"));
        q.setParam(QStringLiteral("L"), localizacao);
        q.setParam(QStringLiteral("S"), stok);
        q.setParam(QStringLiteral("P"), produto);
        q.exec();
    }
    // Every entry type and any price: the stock row keeps the price of its latest receipt.
    if (m_comprasAdiadas > 0)
        m_ultCompraEstoque[{stok, produto}] = {data, unitario};
    else
        gravaUltimaCompraEstoque(stok, produto, {data, unitario});

    // The product is looked up again because the line may have been moved to another one. The
    // units logged are packages times factor.
    if (LogSanitaria == u"S") {
        Query c(m_tr);
        c.setSql(QStringLiteral("SELECT CONTROLADO FROM PRODUTOS WHERE NUMERO = :P"));
        c.setParam(QStringLiteral("P"), produto);
        if (c.singleValue().toString().trimmed() == u"S")
            gravaLogSanitario(sequencia, estado, produto, quantidade * fator);
    }
}

// The date test in the WHERE keeps an entry typed late from replacing newer data: with 10 May
// stored, one of 8 May changes nothing, while another of 10 May does.
void LinhasEntrada::gravaUltimaCompraProduto(qint64 produto, const UltimaCompra &compra)
{
    Query q(m_tr);
    q.setSql(QStringLiteral("UPDATE PRODUTOS SET DATAULTCOMPRA = :D, PRECOULTCOMPRA = :U, ULTCOMPRA = :U "
                            "WHERE NUMERO = :P AND (DATAULTCOMPRA IS NULL OR DATAULTCOMPRA <= :D)"));
    q.setParam(QStringLiteral("D"), compra.data);
    q.setParam(QStringLiteral("U"), QVariant::fromValue(compra.unitario));
    q.setParam(QStringLiteral("P"), produto);
    q.exec();
}

// Follows the same date rule as the product's update, but for one stock, and with the price
// rounded to four decimals.
void LinhasEntrada::gravaUltimaCompraEstoque(int stok, qint64 produto, const UltimaCompra &compra)
{
    Query q(m_tr);
    q.setSql(QStringLiteral("UPDATE prodstok SET PRECOULTCOMPRA = :U, dataultcompra = :D "
                            "where stok = :S and produto = :P AND (DATAULTCOMPRA IS NULL OR DATAULTCOMPRA <= :D)"));
    q.setParam(QStringLiteral("U"), QVariant::fromValue(compra.unitario.rounded(4, Par)));
    q.setParam(QStringLiteral("D"), compra.data);
    q.setParam(QStringLiteral("S"), stok);
    q.setParam(QStringLiteral("P"), produto);
    q.exec();
}

// Puts the lines through the dataset one by one, so the insert and post handlers still run for
// them. The caller gets any failure as an exception.
void LinhasEntrada::acrescentaCopiadas(const QList<Copiada> &linhas)
{
    if (!m_linhas.active())
        m_linhas.open();
    const QStringList opcionais = {QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("MARCA")};
    QList<bool> exigidos;
    // Copied lines may come without lot, expiry or brand, so the three fields stop being required
    // for the time of the copy.
    for (const QString &c : opcionais) {
        exigidos << m_linhas.fieldByName(c).required();
        m_linhas.fieldByName(c).setRequired(false);
    }
    // The destructor puts the flags and buscalote back even when a line is refused and the
    // exception leaves the function.
    struct Restaura {
        LinhasEntrada &l;
        const QStringList &campos;
        const QList<bool> &exigidos;
        bool busca;
        ~Restaura()
        {
            for (int i = 0; i < campos.size(); ++i)
                l.m_linhas.fieldByName(campos.at(i)).setRequired(exigidos.at(i));
            l.buscalote = busca;
        }
    } restaura{*this, opcionais, exigidos, buscalote};
    // Must follow the building of `restaura`, which has just kept the old value. While it is off,
    // NUMEROValidate doesn't make the three fields required again.
    buscalote = false;

    for (const Copiada &l : linhas) {
        try {
            m_linhas.append();
            // Set with the rules live, so each product is checked and its name filled in. A price
            // this proposes gives way to the copied values below.
            m_linhas.fieldByName("NUMERO").setValue(l.produto);
            // From here to the end of the pass the values go in exactly as given. It ends with
            // each line, which lets the next product be checked again.
            RegrasQuietas suspensas(*this);
            for (const auto &[campo, valor] : l.campos)
                m_linhas.fieldByName(campo).setValue(valor);
            m_linhas.post();
        } catch (...) {
            // The unfinished line is dropped and the error passed on; lines already posted stay.
            if (m_linhas.isEditing())
                m_linhas.cancel();
            throw;
        }
    }
}

// Deferrals can be nested. Only the call that brings the count to zero acts, and its `grava`
// decides for everything gathered: going from 2 to 1 returns at once.
void LinhasEntrada::retomaUltimasCompras(bool grava)
{
    if (--m_comprasAdiadas > 0)
        return;
    if (grava) {
        gravaUltimasComprasAdiadas();
    } else {
        // The purchases gathered are dropped unwritten, leaving nothing for a later deferral to
        // pick up.
        m_ultCompraProduto.clear();
        m_ultCompraEstoque.clear();
    }
}

void LinhasEntrada::gravaUltimasComprasAdiadas()
{
    // Both maps are emptied before the first update, so if one fails, no stale purchase is left to
    // be written with another entry.
    const auto produtos = std::exchange(m_ultCompraProduto, {});
    const auto estoques = std::exchange(m_ultCompraEstoque, {});
    for (const auto &[produto, compra] : produtos)
        gravaUltimaCompraProduto(produto, compra);
    for (const auto &[chave, compra] : estoques)
        gravaUltimaCompraEstoque(chave.first, chave.second, compra);
}

// Works from what BeforeDelete remembered, since the row is gone.
void LinhasEntrada::AfterDelete(Dataset &)
{
    if (tipoEntrada() == u"1") {
        Query u(m_tr);
        // Finds the newest type "1" entry that still has the product, to take the place of the
        // deleted one.
        u.setSql(QStringLiteral("SELECT FIRST 1 Entra2.UNITARIO, Entra1.DATA FROM ENTRA2 Entra2 "
                                "INNER JOIN ENTRA1 Entra1 ON (Entra2.ENTRADA = Entra1.NUMERO) "
                                "WHERE Entra2.NUMERO = :P AND Entra1.TIPOENTRADA = '1' ORDER BY Entra1.DATA DESC"));
        u.setParam(QStringLiteral("P"), produtoAntigo);
        u.open();
        Query p(m_tr);
        // No purchase is left, so the product goes back to having no last date and a zero price.
        if (u.eof()) {
            p.setSql(QStringLiteral("UPDATE PRODUTOS SET DATAULTCOMPRA = NULL, PRECOULTCOMPRA = 0, ULTCOMPRA = 0 "
                                    "WHERE NUMERO = :P"));
        } else {
            p.setSql(QStringLiteral("UPDATE PRODUTOS SET DATAULTCOMPRA = :D, PRECOULTCOMPRA = :U, ULTCOMPRA = :U "
                                    "WHERE NUMERO = :P AND :U <> 0 AND DATAULTCOMPRA IS DISTINCT FROM :D "
                                    "AND PRECOULTCOMPRA IS DISTINCT FROM :U"));
            p.setParam(QStringLiteral("D"), u.value(1));
            p.setParam(QStringLiteral("U"), u.value(0));
        }
        p.setParam(QStringLiteral("P"), produtoAntigo);
        p.exec();
    }
    // Both the key and the units are those kept before the deletion.
    if (LogSanitaria == u"S" && xControlado == u"S")
        gravaLogSanitario(m_sequenciaExcluida, QStringLiteral("D"), produtoAntigo, QuantidadeAntiga);
}

// ---------------------------------------------------------------- grid tools

bool LinhasEntrada::BuscaCodPublico(const QString &codigoPublico)
{
    // An unknown code returns false with the grid untouched, leaving the message to the caller.
    Query q(m_tr);
    q.setSql(QStringLiteral("select numero from produtos where codpublico = :C"));
    q.setParam(QStringLiteral("C"), codigoPublico);
    q.open();
    if (q.eof())
        return false;
    const QVariant numero = q.value(0);
    // The product goes into the line already being edited, into the current line, or into a new
    // one when the grid is empty. Setting NUMERO then runs its rule, which may still refuse the
    // product.
    if (!m_linhas.isEditing())
        m_linhas.isEmpty() ? m_linhas.append() : m_linhas.edit();
    m_linhas.fieldByName("NUMERO").setValue(numero);
    return true;
}

void LinhasEntrada::GerarEstoqueClick()
{
    // A line still being typed is saved first, so that the pass below includes it.
    if (m_linhas.isEditing())
        m_linhas.post();
    for (m_linhas.first(); !m_linhas.eof(); m_linhas.next()) {
        // Only lines counted but still at zero take the count, so a quantity already entered is
        // kept and a second run finds nothing more to do.
        if (m_linhas.fieldByName("CONFERIDO").asDecimal() > Decimal()
            && m_linhas.fieldByName("QUANTIDADE").asDecimal() == Decimal()) {
            // Going through edit and post makes the quantity rule refresh the total and the save
            // handlers update the stock's last purchase.
            m_linhas.edit();
            m_linhas.fieldByName("QUANTIDADE").setValue(m_linhas.fieldByName("CONFERIDO").value());
            m_linhas.post();
        }
    }
    m_linhas.first();
}

void LinhasEntrada::ArredondaUnitariosClick()
{
    for (; !m_linhas.eof(); m_linhas.next()) {
        // Each line is edited and posted like a typed one, so its total is settled again at the
        // save. A unit price of 1.23456 becomes 1.2346.
        m_linhas.edit();
        m_linhas.fieldByName("UNITARIO").setAsDecimal(m_linhas.fieldByName("UNITARIO").asDecimal().rounded(4, Par));
        m_linhas.post();
    }
}
