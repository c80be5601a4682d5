// The partner's editable lists: contact people and the contact log, the products a supplier
// provides and the apportionment of its monthly contract over cost centres and natures.

#include "registers/TCadastro_CliFor.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "data/Decimal.h"
#include "data/Field.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "base/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cmath>

namespace {

const QString Moeda = QStringLiteral("#,##0.00");

// Fills a field that the user cannot edit with a looked-up value. The flag found on entry is put
// back instead of a fixed true, so a writable field stays writable.
void poeLido(Dataset &ds, const QString &campo, const QVariant &valor)
{
    Field &f = ds.fieldByName(campo);
    const bool ro = f.readOnly();
    f.setReadOnly(false);
    f.setValue(valor);
    f.setReadOnly(ro);
}

// Rounds to two decimals with halves going away from zero: 0.125 becomes 12.5, then 13, then 0.13,
// and -0.125 becomes -0.13.
double centavos(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

// Declares the lists without opening them. Their selects all take :FORNECEDOR, which
// AbreListasPagina sets, so this has to run before the first page is shown. Within each list a
// field is added before fieldByName configures it or a validation is hooked to it.
void TCadastro_CliFor::montaListas()
{
    // These three lists work in the financial transaction. Without one they keep no transaction
    // from here, and AbreListasPagina leaves them closed. Produtos is not among them and opens
    // either way.
    if (m_trFin)
        for (Dataset *ds : {&Contatos, &ContatoPessoal, &MovCustoCLIFOR})
            ds->setTransaction(*m_trFin);

    Contatos.setObjectName(QStringLiteral("Contatos"));
    Contatos.setSelectSql(QStringLiteral("select * from CONTATOS\nWHERE CLIFOR = :FORNECEDOR\nORDER BY NOME"));
    Contatos.setTable(QStringLiteral("CONTATOS"), QStringLiteral("NUMERO"));
    Contatos.setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_CONTATOS"));
    Contatos.addField(QStringLiteral("CLIFOR")).setRequired(true);
    Contatos.addField(QStringLiteral("NOME")).setRequired(true);
    Contatos.fieldByName("NOME").setDisplayLabel(QStringLiteral("Nome"));
    Contatos.addField(QStringLiteral("NASCIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (const auto &[campo, rotulo] : {std::pair{"NASCIMENTO", "Nascimento"}, std::pair{"TELEFONE", "Telefone"},
                                        std::pair{"CELULAR", "Celular"}, std::pair{"EMAIL", "E-mail"},
                                        std::pair{"BAIRRO", "Bairro"}})
        Contatos.addField(QLatin1String(campo)).setDisplayLabel(QLatin1String(rotulo));
    // CLIFOR is required but is no question for the user: a new contact takes the code of the
    // partner on screen.
    Contatos.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("CLIFOR").setValue(CodigoAtual());
    });
    // Each post and delete of a contact or of a supplied product is one unit of work.
    UnidadeDeTrabalho::porGravacao(Contatos);
    // Post and delete share one handler because both end with the list being read again.
    Contatos.afterPost.add(this, [this](Dataset &ds) { ContatosAfterPost(ds); });
    Contatos.afterDelete.add(this, [this](Dataset &ds) { ContatosAfterPost(ds); });

    AcoesContatos.textos.editando = QStringLiteral("Editando...");
    // Does nothing while the list is closed, as it is with no partner or no financial transaction.
    // The focus signal comes after the append, so the cursor lands in the new row.
    AcoesContatos.incluir = [this] {
        if (!Contatos.active())
            return;
        Contatos.append();
        emit focaCampo(QStringLiteral("Contatos"));
    };
    AcoesContatos.gravar = [this] { GravaContato(); };
    AcoesContatos.excluirRegistro = [this] { ExcluirContato(); };
    // The searches, the audit and the prints stay the partner's: they run as on any other page.
    AcoesContatos.buscaCodigo = [this] { Acoes.executa(AcoesCadastro::BuscaCodigo); };
    AcoesContatos.buscaNome = [this] { Acoes.executa(AcoesCadastro::BuscaNome); };
    AcoesContatos.auditoria = [this] { Acoes.executa(AcoesCadastro::Auditoria); };
    AcoesContatos.imprimir = [this] { Acoes.executa(AcoesCadastro::Imprimir); };

    ContatoPessoal.setObjectName(QStringLiteral("ContatoPessoal"));
    ContatoPessoal.setSelectSql(
        QStringLiteral("SELECT * FROM CONTATO_PESSOAL\nWHERE CLIFOR = :FORNECEDOR\nORDER BY DATAUSER1"));
    ContatoPessoal.setTable(QStringLiteral("CONTATO_PESSOAL"), QStringLiteral("INDICE"));
    ContatoPessoal.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_CONTATO_PESSOAL"));
    // Of these required fields the user types just DESCRICAO; the afterInsert handler below
    // supplies the partner's code and the creation stamp, without which the post would lack
    // required values.
    for (const char *c : {"CLIFOR", "DESCRICAO", "USER1", "DATAUSER1", "IP1", "VERSAO1"})
        ContatoPessoal.addField(QLatin1String(c)).setRequired(true);
    ContatoPessoal.fieldByName("DESCRICAO").setDisplayLabel(QStringLiteral("Descrição"));
    ContatoPessoal.fieldByName("DATAUSER1").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    ContatoPessoal.fieldByName("DATAUSER1").setDisplayLabel(QStringLiteral("Data"));
    ContatoPessoal.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("CLIFOR").setValue(CodigoAtual());
        carimbaLista(ds, "USER1", "DATAUSER1", "IP1", "VERSAO1");
    });
    // An edit stamps a second set of columns, so the user, time, address and version of the
    // creation are kept.
    ContatoPessoal.afterEdit.add(this,
                                 [this](Dataset &ds) { carimbaLista(ds, "USER2", "DATAUSER2", "IP2", "VERSAO2"); });
    ContatoPessoal.setCommitAfterPost(true);

    Produtos.setObjectName(QStringLiteral("Produtos"));
    // The inner joins leave out a link whose product or packaging unit has no matching row. The
    // COALESCE lists a link with a null TIPO as if it were 'P'. NOME here is the unit's name from
    // MEDIDAS, not the product's, which is A_NOME.
    Produtos.setSelectSql(QStringLiteral(
        "select Vinculo.PRODUTO, Vinculo.ATIVO, Vinculo.FORNECEDOR, Produtos.A_NOME, Medidas.NOME,\n"
        "  Vinculo.REFERENCIA, Vinculo.PRECO, Vinculo.NUMERO, Vinculo.DATA, Vinculo.MARCA, Vinculo.DESCONTO,\n"
        "  Vinculo.APR, Vinculo.PEDIDO\n"
        "from VINCULO\n"
        "inner join PRODUTOS on (PRODUTOS.NUMERO = VINCULO.PRODUTO)\n"
        "inner join MEDIDAS on (MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM)\n"
        "where VINCULO.FORNECEDOR = :FORNECEDOR AND COALESCE(NULLIF(TRIM(VINCULO.TIPO), ''), 'P') = 'P'\n"
        "order by PRODUTOS.A_NOME"));
    Produtos.setTable(QStringLiteral("VINCULO"), QStringLiteral("NUMERO"));
    Produtos.setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_VINCULO"));
    const struct {
        const char *campo, *rotulo;
    } colunas[] = {{"PRODUTO", "Cód"},     {"A_NOME", "Produto"},       {"NOME", "Referência"},
                   {"MARCA", "Marca"},     {"APR", "Apresentação"},      {"PRECO", "Preço"},
                   {"DATA", "Data"},       {"DESCONTO", "Desconto (%)"}};
    for (const auto &c : colunas)
        Produtos.addField(QLatin1String(c.campo)).setDisplayLabel(QString::fromUtf8(c.rotulo));
    // Both names come from joined tables, not from VINCULO. Code that has to show them before a
    // save goes through poeLido.
    Produtos.fieldByName("A_NOME").setReadOnly(true);
    Produtos.fieldByName("NOME").setReadOnly(true);
    Produtos.fieldByName("PRODUTO").setRequired(true);
    Produtos.fieldByName("PRECO").setRequired(true);
    Produtos.fieldByName("PRECO").setDisplayFormat(Moeda);
    Produtos.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Produtos.addCalculatedField(QStringLiteral("LIQUIDO"), FieldType::Float)
        .setDisplayLabel(QStringLiteral("Líquido"));
    Produtos.fieldByName("LIQUIDO").setDisplayFormat(Moeda);
    // DESCONTO is handed over as a variant and not as a number, so that Liquido can tell a missing
    // discount from a value.
    Produtos.onCalcFields.add(this, [](Dataset &ds) {
        ds.fieldByName("LIQUIDO")
            .setValue(Liquido(ds.fieldByName("PRECO").asFloat(),
                              ds.fieldByName("DESCONTO").value()));
    });
    // A new link starts active and dated today for the partner on screen. Rows appended by the
    // quotation import pass through here too, before the import sets its own fields.
    Produtos.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("FORNECEDOR").setValue(CodigoAtual());
        ds.fieldByName("ATIVO").setValue(QStringLiteral("S"));
        ds.fieldByName("DATA").setAsDate(QDate::currentDate());
    });
    Produtos.fieldByName("PRODUTO").onValidate.add(this, [this](Field &f) {
        ProdutosPRODUTOValidate(f);
    });
    // The list is read again after each write: the joined names of a new line come with it.
    UnidadeDeTrabalho::porGravacao(Produtos);
    // BotaoImportarClick raises the flag once its list is open, and its guard object lowers it and
    // does the single refresh on the way out.
    const auto recarregaProdutos = [this](Dataset &ds) {
        // An import posts row after row through the list it already holds; it reads it again
        // once at the end instead of after every row.
        if (!m_importandoCotacao)
            ds.refresh();
    };
    Produtos.afterPost.add(this, recarregaProdutos);
    Produtos.afterDelete.add(this, recarregaProdutos);

    MovCustoCLIFOR.setObjectName(QStringLiteral("MovCustoCLIFOR"));
    // Left joins keep a line whose nature or cost centre is not found, with a null name, so its
    // amount still counts in the total.
    MovCustoCLIFOR.setSelectSql(QStringLiteral(
        "select MOVCUSTOSCLIFOR.*, CUSTOS.A_NOME, DEPARTAMENTO.A_NOME AS A_NOME1\n"
        "from MOVCUSTOSCLIFOR\n"
        "left join CUSTOS on (CUSTOS.CUSTOS = MOVCUSTOSCLIFOR.CUSTOS)\n"
        "left join DEPARTAMENTO on (DEPARTAMENTO.DEPTO = MOVCUSTOSCLIFOR.DEPTO)\n"
        "WHERE MOVCUSTOSCLIFOR.NUMERO = :FORNECEDOR\n"
        "ORDER BY MOVCUSTOSCLIFOR.SEQUENCIA"));
    MovCustoCLIFOR.setTable(QStringLiteral("MOVCUSTOSCLIFOR"), QStringLiteral("SEQUENCIA"));
    MovCustoCLIFOR.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_MOVCUSTOCLIFOR"));
    const struct {
        const char *campo, *rotulo;
        bool obrigatorio;
    } contratos[] = {{"CONTRATO", "Contrato", false}, {"DIA", "Dia", false},        {"CUSTOS", "Nat. Op.", true},
                     {"DEPTO", "C.Custo", true},      {"VALOR", "Valor", true},     {"TITULOEMAIL", "Titulo Email", false},
                     {"ISS", "% ISS", false},
                     {"A_NOME", "Descrição da Naturaza de Operação", false},
                     {"A_NOME1", "Descrição do Departamento", false}};
    for (const auto &c : contratos) {
        Field &f = MovCustoCLIFOR.addField(QLatin1String(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setRequired(c.obrigatorio);
    }
    MovCustoCLIFOR.fieldByName("A_NOME").setReadOnly(true);
    MovCustoCLIFOR.fieldByName("A_NOME1").setReadOnly(true);
    MovCustoCLIFOR.fieldByName("VALOR").setDisplayFormat(Moeda);
    // A new line starts with the partner's whole monthly amount and due day. Splitting a contract
    // of 1,000.00 over two lines therefore starts both at 1,000.00, and the user lowers them to
    // the shares wanted.
    MovCustoCLIFOR.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("NUMERO").setValue(CodigoAtual());
        ds.fieldByName("VALOR").setValue(Fornec.fieldByName("VALOR").value());
        ds.fieldByName("DIA").setValue(Fornec.fieldByName("DIAVENCIMENTO").value());
        carimbaLista(ds, "USER1", "DATA1", "IP", "VERSAO");
    });
    // The column names differ from those of CONTATO_PESSOAL: here IP and VERSAO belong to the
    // creation and IP1 and VERSAO1 to the last edit, while there IP1 and VERSAO1 belong to the
    // creation.
    MovCustoCLIFOR.afterEdit.add(this, [this](Dataset &ds) { carimbaLista(ds, "USER2", "DATA2", "IP1", "VERSAO1"); });
    MovCustoCLIFOR.fieldByName("CUSTOS").onValidate.add(this, [this](Field &f) {
        MovCustoCUSTOSValidate(f);
    });
    MovCustoCLIFOR.fieldByName("DEPTO").onValidate.add(this, [this](Field &f) {
        MovCustoDEPTOValidate(f);
    });
    MovCustoCLIFOR.setCommitAfterPost(true);
    // The total is worked out again on each cursor move as well as after writes. TotalizaContratos
    // must therefore not move the cursor itself, or it would set off this handler again.
    MovCustoCLIFOR.afterScroll.add(this, [this](Dataset &) { TotalizaContratos(); });
    MovCustoCLIFOR.afterPost.add(this, [this](Dataset &) { TotalizaContratos(); });
    MovCustoCLIFOR.afterDelete.add(this, [this](Dataset &) { TotalizaContratos(); });
}

// Stamps who, when, from where and with which version. The column names are parameters because
// each table names its two sets differently. With no system context the three texts are set to a
// null string, while the time still comes from this machine's clock.
void TCadastro_CliFor::carimbaLista(Dataset &ds, const char *usuario, const char *data, const char *ip,
                                    const char *versao)
{
    const bool contexto = ContextoSistema::existe();
    ds.fieldByName(QLatin1String(usuario)).setValue(contexto ? ContextoSistema::atual().UsuarioEmUso : QString());
    ds.fieldByName(QLatin1String(data)).setAsDateTime(QDateTime::currentDateTime());
    ds.fieldByName(QLatin1String(ip)).setValue(contexto ? ContextoSistema::atual().IPMaquina : QString());
    ds.fieldByName(QLatin1String(versao)).setValue(contexto ? ContextoSistema::atual().VersaoSistema : QString());
}

// Each list is closed first and reopened just when its page is showing, so a hidden page holds no
// rows of an earlier partner. recarregaPagina calls this on a page change and when another partner
// is shown.
void TCadastro_CliFor::AbreListasPagina()
{
    // A null code stands for no partner on screen, and it keeps all the lists closed.
    const QVariant codigo = Fornec.active() && !Fornec.isEmpty() ? QVariant(CodigoAtual()) : QVariant();
    const auto abre = [&](Dataset &ds, bool mostra, bool financeiro) {
        ds.close();
        if (!mostra || codigo.isNull() || (financeiro && !m_trFin))
            return;
        ds.setParam(QStringLiteral("FORNECEDOR"), codigo);
        ds.open();
    };
    abre(Contatos, PaginaAtual == PaginaContatos, true);
    abre(ContatoPessoal, PaginaAtual == PaginaContatos, true);
    abre(Produtos, PaginaAtual == PaginaProdutos, false);
    abre(MovCustoCLIFOR, PaginaAtual == PaginaContratos, true);
    // Called even when the list stayed closed, so the text drops to zero instead of keeping the
    // total of the partner shown before.
    if (PaginaAtual == PaginaContratos)
        TotalizaContratos();
}

void TCadastro_CliFor::GravaContato()
{
    // The state has to be read before the post, which ends the insertion and would make a new
    // contact look like an edited one.
    const bool inclusao = Contatos.state() == Dataset::State::Insert;
    Contatos.post();
    if (inclusao)
        Contatos.last();
}

void TCadastro_CliFor::ExcluirContato()
{
    if (!Contatos.active() || Contatos.isEmpty())
        return;
    if (!confirmaExclusao())
        return;
    // The afterDelete handler set in montaListas reopens the list, so nothing is refreshed here.
    Contatos.remove();
}

void TCadastro_CliFor::ContatosAfterPost(Dataset &ds)
{
    // The saved contact's key survives the reopening that reads the server's values back.
    const QVariant numero = ds.postedValue(QStringLiteral("NUMERO"));
    // Reopening reuses the FORNECEDOR parameter that AbreListasPagina set, so the same partner's
    // contacts come back, in name order. The key had to be taken before the close.
    ds.close();
    ds.open();
    if (numero.isValid())
        ds.locate(QStringLiteral("NUMERO"), numero);
}

// Puts a picture file into the contact's FOTO field. A path given by the caller skips the dialog.
// The contact is left in edit mode, and the picture reaches the database when the contact is
// posted.
void TCadastro_CliFor::FotoContatoClick(const QString &arquivo)
{
    if (!Contatos.active())
        return;
    QString nome = arquivo;
    if (nome.isEmpty())
        nome = Prompter::current().openFileName(QString(), QStringLiteral("Bitmaps (*.BMP) | *.BMP"), QDir::homePath());
    if (nome.isEmpty())
        return;
    // The file is opened before the contact enters edit mode, so an unreadable file leaves the
    // contact as it was.
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        recusa(Prompter::Kind::Error, QStringLiteral("Não foi possível ler o arquivo ") + nome);
    if (!Contatos.isEditing())
        Contatos.edit();
    Contatos.fieldByName("FOTO").setValue(f.readAll());
}

// The discount is rounded to cents and the result is not. A price of 9.99 with 10 % gives 0.999,
// rounded to 1.00, and so 8.99; a price of 1.234567 with 10 % loses 0.12 and keeps its other
// decimals, 1.114567. With no discount the price comes back untouched.
double TCadastro_CliFor::Liquido(double preco, const QVariant &desconto)
{
    if (desconto.isNull() || !desconto.isValid())
        return preco;
    return preco - centavos(preco * desconto.toDouble() / 100.0);
}

void TCadastro_CliFor::ProdutosPRODUTOValidate(Field &f)
{
    // An emptied code passes here; the field is marked required, so the gap is left to the post.
    if (f.isNull())
        return;
    Query q(m_trZelva);
    // The unit's name shows under "Referência" as soon as the code is typed, as the saved
    // rows show it.
    q.setSql(QStringLiteral("SELECT PRODUTOS.A_NOME, MEDIDAS.NOME FROM PRODUTOS\n"
                            "LEFT JOIN MEDIDAS ON (MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM)\n"
                            "WHERE PRODUTOS.NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Produto não Cadastrado!"));
    // The values are copied out before the query is closed and written to the list afterwards. The
    // unit may be null, because the left join accepts a product without one.
    const QVariant nome = q.value(0);
    const QVariant unidade = q.value(1);
    q.close();
    poeLido(Produtos, QStringLiteral("A_NOME"), nome);
    poeLido(Produtos, QStringLiteral("NOME"), unidade);
}

// Accepts a nature that exists, is not a group account and is not deactivated, then shows its
// name. An empty code, or the lack of a financial transaction to look it up in, skips the checks.
void TCadastro_CliFor::MovCustoCUSTOSValidate(Field &f)
{
    if (f.isNull() || !m_trFin)
        return;
    Query q(*m_trFin);
    q.setSql(QStringLiteral("SELECT CUSTOS, A_NOME, LISTAR, ATIVO FROM CUSTOS WHERE CUSTOS = :CUSTOS"));
    q.setParam(QStringLiteral("CUSTOS"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Natureza de Operação não Cadastrada"));
    // Both flags are trimmed and upper-cased, so "s " counts as S. Just S marks a group and just N
    // a deactivated nature; a null in either column lets the nature through.
    const QString nome = q.value(1).toString();
    const QString listar = q.value(2).toString().trimmed().toUpper();
    const QString ativo = q.value(3).toString().trimmed().toUpper();
    q.close();
    if (listar == u"S")
        recusa(Prompter::Kind::Error, QStringLiteral("Natureza de Operação \r") + nome + QStringLiteral("\r")
                                          + QStringLiteral("é conta de grupo não é permitido lançamentos"));
    if (ativo == u"N")
        recusa(Prompter::Kind::Error, QStringLiteral("Natureza de Operação \r") + nome + QStringLiteral("\r")
                                          + QStringLiteral("esta desativada. Está desativada para uso"));
    // Written after all the checks, so a refused code does not put its name on the line.
    poeLido(MovCustoCLIFOR, QStringLiteral("A_NOME"), nome);
}

// Works like MovCustoCUSTOSValidate, but a cost centre has no group flag to test.
void TCadastro_CliFor::MovCustoDEPTOValidate(Field &f)
{
    if (f.isNull() || !m_trFin)
        return;
    Query q(*m_trFin);
    q.setSql(QStringLiteral("SELECT DEPTO, A_NOME, ATIVO FROM DEPARTAMENTO WHERE DEPTO = :DEPTO"));
    q.setParam(QStringLiteral("DEPTO"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Centro de Custo não Cadastrado"));
    const QString nome = q.value(1).toString();
    const QString ativo = q.value(2).toString().trimmed().toUpper();
    q.close();
    // N alone blocks the cost centre; a null ATIVO counts as active.
    if (ativo == u"N")
        recusa(Prompter::Kind::Error, QStringLiteral("Centro de Custo \r") + nome + QStringLiteral("\r")
                                          + QStringLiteral("está desativado para uso"));
    poeLido(MovCustoCLIFOR, QStringLiteral("A_NOME1"), nome);
}

// Sums VALOR over the whole list into the text shown with the contracts, then emits mudou so the
// screen picks it up.
void TCadastro_CliFor::TotalizaContratos()
{
    Decimal total;
    if (MovCustoCLIFOR.active()) {
        const Field &valor = MovCustoCLIFOR.fieldByName("VALOR");
        const int linhas = MovCustoCLIFOR.recordCount();
        // Rows are read by index, which leaves the cursor where it is. Each amount is rounded
        // before it is added, so the total matches the cents shown per line: 0.125 twice gives
        // 0.13 + 0.13 = 0.26, not 0.25.
        for (int i = 0; i < linhas; ++i)
            total += Convert::toDecimal(MovCustoCLIFOR.valueAt(i, valor)).rounded(2, Decimal::Rounding::HalfAwayFromZero);
    }
    TotalContratos = QStringLiteral("Total: ")
                     + Field::formatValue(QVariant::fromValue(total), FieldType::Numeric, Moeda);
    emit mudou();
}

// Offers a search for the cost centre and nature columns and ignores the others. consultaFin is a
// callback supplied from outside and may be unset, in which case the button does nothing.
void TCadastro_CliFor::DBGrid6EditButtonClick(const QString &coluna)
{
    const QString campo = coluna.toUpper();
    if (!MovCustoCLIFOR.active() || (campo != u"DEPTO" && campo != u"CUSTOS") || !consultaFin)
        return;
    const QVariant codigo = consultaFin(campo == u"DEPTO" ? QStringLiteral("DEPTO") : QStringLiteral("CUSTOS"));
    // No code means nothing was chosen, so the line is not put into edit mode for it.
    if (codigo.isNull() || !codigo.isValid())
        return;
    if (!MovCustoCLIFOR.isEditing())
        MovCustoCLIFOR.edit();
    MovCustoCLIFOR.fieldByName(campo).setValue(codigo);
}
