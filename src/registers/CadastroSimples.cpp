/*
 * Runs a small code-table register from one member row. The constructor turns that row into field
 * settings, navigation and dataset hooks, and nearly every later action reads the same row.
 * Members kept one record at a time reach their rows through Navegacao; the others open the whole
 * table and move the cursor with locate. Rules on saving, deleting and cancelling hang on the
 * hooks of Tabela, so they hold whichever control starts the operation. A rule that refuses warns
 * the user and throws SilentAbort, which stops the operation under way.
 */
#include "registers/CadastroSimples.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/UsosDoCadastro.h"

#include <QRegularExpression>

#include <limits>

// Cuts the first `tamanho` characters: with 4, "0100 - Medicamentos" gives the text "0100", or the
// number 100 when `numero` is set. A numeric list yields an invalid QVariant for an item whose
// code does not parse, typed text included.
QVariant ListaCodificada::valorDoItem(const QString &item) const
{
    const QString codigo = item.left(tamanho);
    if (!numero)
        return codigo;
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Numeric lists compare as integers, so a stored 100 finds the item "0100 - Medicamentos". Text
// lists compare with the blanks trimmed on both sides, since a cut code may end in blanks. The
// first match wins.
QString ListaCodificada::itemDoValor(const QVariant &valor) const
{
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty())
        return {};
    for (const QString &item : itens) {
        if (numero) {
            bool ok = false;
            const int n = texto.toInt(&ok);
            if (ok && valorDoItem(item).toInt() == n)
                return item;
        } else if (item.left(tamanho).trimmed() == texto) {
            return item;
        }
    }
    return {};
}

// Only a reference to `membro` is kept, and the hooks read it later, so the member row must
// outlive this object.
CadastroSimples::CadastroSimples(const MembroCadastro &membro, Transaction &tr, QObject *parent)
    : QObject(parent), Tabela(tr, this), Lista(tr, this), Acoes(Tabela, this), Navegacao(Tabela), m_membro(membro)
{
    const MembroCadastro &m = m_membro;
    Tabela.setObjectName(m.tabela);
    Tabela.setTable(m.tabela, m.chave);
    Tabela.selectSql() = m.select;
    // The key has two sources: with `valorEsperado` the generator supplies it to the new row;
    // otherwise, when a generator is named, the insert trigger fills it and ChaveDoGatilho lifts
    // the required mark.
    if (m.valorEsperado)
        Tabela.setGenerator(m.chave, m.generator);
    Tabela.setCommitAfterPost(true);
    for (const QString &c : m.obrigatorios)
        Tabela.addField(c).setRequired(true);
    if (!m.valorEsperado && !m.generator.isEmpty())
        ChaveDoGatilho(Tabela, m.chave, this);
    TitulosDasColunas(Tabela, m.colunasGrade, m.titulosGrade);

    Acoes.textos.editando = m.textoEditando;
    Acoes.textos.confirmaExclusao = m.confirmaExclusao;
    Acoes.colunas = m.auditoria;
    Acoes.setVisivel(AcoesCadastro::BuscaNome, false);
    Acoes.setVisivel(AcoesCadastro::BuscaCodigo, !m.promptIrPara.isEmpty());
    Acoes.setVisivel(AcoesCadastro::Auditoria, !m.auditoria.usuarioCriacao.isEmpty());
    Acoes.setVisivel(AcoesCadastro::Imprimir, m.imprime);
    Acoes.buscaCodigo = [this] { IrPara(); };

    // Only this model gets the move actions, and after a deletion it shows the last record, as the
    // deleted one can no longer be displayed.
    if (m.modelo == MembroCadastro::Modelo::RegistroARegistro) {
        Navegacao.tabela = m.tabela;
        Navegacao.campo = m.chave;
        Navegacao.generator = m.generator;
        Navegacao.linhaWhere = m.linhaWhere;
        // The neighbouring key is found by one query however wide the gap in the numbering.
        Navegacao.faixaAnterior = Navegacao.faixaUltimo = std::numeric_limits<int>::max();
        Navegacao.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
        Navegacao.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
        Acoes.navegacao = [this](AcoesCadastro::Acao a) { Navegacao.move(a); };
        Acoes.depoisDeExcluir = [this] { Navegacao.move(AcoesCadastro::Ultimo); };
    }
    if (!m.confirmaCancelamento.isEmpty()) {
        // A declined question throws before anything is cancelled, so the edit stays open. The
        // insert state has to be noted here because the cancel itself ends it; the hook after the
        // cancel then knows whether to return to the last record.
        Tabela.beforeCancel.add(this, [this](Dataset &ds) {
            if (!Prompter::current().confirm(m_membro.confirmaCancelamento))
                throw SilentAbort();
            m_eraInclusao = ds.state() == Dataset::State::Insert;
        });
        Tabela.afterCancel.add(this, [this](Dataset &) {
            if (m_eraInclusao && m_membro.modelo == MembroCadastro::Modelo::RegistroARegistro)
                Navegacao.move(AcoesCadastro::Ultimo);
            m_eraInclusao = false;
        });
    }
    if (!m.selectLista.isEmpty()) {
        Lista.setObjectName(m.tabela + QStringLiteral("Lista"));
        Lista.selectSql() = m.selectLista;
        Lista.setReadOnly(true);
        TitulosDasColunas(Lista, m.colunasGrade, m.titulosGrade);
        // Lista is a separate dataset and does not see changes made through Tabela, so it is
        // closed and opened again after each open, save and deletion.
        const auto releLista = [this](Dataset &) {
            Lista.close();
            Lista.open();
        };
        Tabela.afterOpen.add(this, releLista);
        Tabela.afterPost.add(this, releLista);
        Tabela.afterDelete.add(this, releLista);
    }
    // Both lambdas call the virtual method later, on the finished object, so a derived class's own
    // check is the one that runs.
    Acoes.confereExclusao = [this] { ConfereExclusao(); };
    Tabela.beforeDelete.add(this, [this](Dataset &) { ConfereExclusao(); });
    if (!m.unicas.empty())
        Tabela.beforePost.add(this, [this](Dataset &ds) {
            RecusaSeRepetido(ds, m_membro.tabela, m_membro.chave, m_membro.unicas);
        });
    // Runs after the standard hooks are in place and before the rights are applied. A derived
    // class is not yet constructed at this point, so virtual calls made from `regras` reach the
    // versions of this class.
    if (m.regras)
        m.regras(*this);
    AplicaDireitos();
}

CadastroSimples::~CadastroSimples() = default;

// Titles pair with columns by position; when the lists differ in length, the surplus of the longer
// one is ignored.
void CadastroSimples::TitulosDasColunas(Dataset &ds, const QStringList &campos, const QStringList &titulos)
{
    for (qsizetype i = 0; i < campos.size() && i < titulos.size(); ++i) {
        Field &f = ds.addField(campos[i]);
        f.setDisplayLabel(titulos[i]);
        // Names and descriptions get room to be read.
        if (titulos[i].startsWith(u"Descri") || titulos[i].startsWith(u"Nome") || titulos[i].startsWith(u"Cliente"))
            f.setDisplayWidth(36);
    }
}

// The marks are set again at every open. `dono` owns the hook, and a dataset without the column is
// left alone.
void CadastroSimples::ChaveDoGatilho(Dataset &ds, const QString &campo, QObject *dono)
{
    // A new row has no key until the insert trigger gives it one on saving; nobody types it.
    ds.afterOpen.add(dono, [campo](Dataset &d) {
        if (Field *f = d.findField(campo)) {
            f->setRequired(false);
            f->setReadOnly(true);
        }
    });
}

void CadastroSimples::AplicaDireitos()
{
    AcoesCadastro::Direitos d =
        m_membro.programa.isEmpty() ? AcoesCadastro::Direitos::todos() : DireitosDoPrograma(m_membro.programa);
    // Printing a listing is not a right of the register.
    d.PodeImprimir = true;
    Acoes.setDireitos(d);
}

// For record-at-a-time members every call goes to the last record, leaving the current one; for
// the others a table already open is left untouched.
void CadastroSimples::Abre()
{
    if (m_membro.modelo == MembroCadastro::Modelo::RegistroARegistro)
        Navegacao.move(AcoesCadastro::Ultimo);
    else if (!Tabela.active())
        Tabela.open();
}

// Closing loses the cursor position, so the key is saved first and located again after the rows
// are read. An edit in progress skips the rereading, which would discard it. The rights are
// applied in every case.
void CadastroSimples::Ativa()
{
    if (m_membro.releAoAtivar && !Tabela.isEditing()) {
        const QVariant chave =
            Tabela.active() && !Tabela.isEmpty() ? Tabela.fieldByName(m_membro.chave).value() : QVariant();
        Tabela.close();
        Tabela.open();
        if (chave.isValid())
            Tabela.locate(m_membro.chave, chave);
    } else if (!Tabela.active()) {
        Abre();
    }
    AplicaDireitos();
}

void CadastroSimples::IrPara()
{
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), m_membro.promptIrPara, texto)
        || texto.trimmed().isEmpty())
        return;
    IrParaCodigo(texto);
}

// Returns true only when the row was found. Record-at-a-time members explain a bad number or a
// miss with a message, while list members fail silently.
bool CadastroSimples::IrParaCodigo(const QString &texto)
{
    if (m_membro.modelo == MembroCadastro::Modelo::RegistroARegistro) {
        bool numero = false;
        const qlonglong codigo = texto.trimmed().toLongLong(&numero);
        if (!numero) {
            Prompter::current().error(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
            return false;
        }
        // Zero and negative codes are dropped without a message and without moving.
        if (codigo <= 0)
            return false;
        // The parsed number is written out again, so " 007 " is searched as "7" and no typed text
        // goes into the search.
        if (Navegacao.localiza(QString::number(codigo)))
            return true;
        Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
        Navegacao.move(AcoesCadastro::Ultimo);
        return false;
    }
    const QString limpo = m_membro.limpaIrPara ? TiraCaracteresEspeciais(texto) : texto.trimmed();
    bool numero = false;
    const qlonglong codigo = limpo.toLongLong(&numero);
    // A code that is not a number matches no row; the cursor stays, nothing is said.
    if (!numero || !Tabela.active())
        return false;
    return Tabela.locate(m_membro.chave, codigo);
}

// Empty text is turned away because every value begins with it. Both locate options are switched
// on, for the partial match and for ignoring case.
bool CadastroSimples::LocalizaPorInicio(const QString &campo, const QString &texto)
{
    if (texto.isEmpty() || !Tabela.active())
        return false;
    return Tabela.locate(campo, texto, LocateOptions{true, true});
}

// Sorting closes and reopens the dataset, so it is ignored during an edit, and for members without
// a sort line.
void CadastroSimples::OrdenaPor(const QString &origem)
{
    if (m_membro.linhaOrdem < 0 || Tabela.isEditing())
        return;
    OrdenaDataset(Tabela, m_membro.linhaOrdem, origem);
}

// Rewrites two neighbouring lines of the statement, the ORDER BY and its direction, and opens the
// dataset again. An `origem` that fails the pattern leaves everything as it was.
void CadastroSimples::OrdenaDataset(Dataset &ds, int linhaOrdem, const QString &origem)
{
    // Only a column name reaches the statement.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!nome.match(origem).hasMatch())
        return;
    QStringList &sql = ds.selectSql();
    // Pads the statement so both lines exist: with `linhaOrdem` 5 it grows to at least 7 lines,
    // indexes 5 and 6.
    while (sql.size() <= linhaOrdem + 1)
        sql.append(QString());
    ds.close();
    // Anything but ASC becomes ASC, so an empty line gives ASC, then DESC, then ASC. The flip
    // ignores which column was sorted before: after ASC on one column, a click on another sorts
    // that one DESC.
    sql[linhaOrdem + 1] = sql[linhaOrdem + 1].trimmed().compare(u"ASC", Qt::CaseInsensitive) == 0
                              ? QStringLiteral("DESC")
                              : QStringLiteral("ASC");
    sql[linhaOrdem] = QStringLiteral("ORDER BY ") + origem;
    ds.open();
}

// Needs the member's audit columns in Tabela; the constructor hides the audit action when no
// creation user column is named. A change user that is null or 0 means the record was never
// changed, and the second part is left out.
QString CadastroSimples::TextoAuditoria() const
{
    const AcoesCadastro::Colunas &c = m_membro.auditoria;
    const auto valor = [this](const QString &campo) { return Tabela.fieldByName(campo).value(); };
    const auto data = [](const QVariant &v) { return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); };
    QString texto = QStringLiteral("Responsável pela inclusão:") + NomeUsuario(valor(c.usuarioCriacao))
                    + QStringLiteral(".\rData da Inclusão:") + data(valor(c.dataCriacao)) + u'.';
    const QVariant alterador = valor(c.usuarioModificacao);
    if (alterador.isValid() && alterador.toInt() != 0)
        texto += QStringLiteral("\rResponsável pela Ultima Alteração:") + NomeUsuario(alterador)
                 + QStringLiteral(".\rData da Alteração:") + data(valor(c.dataModificacao));
    return texto;
}

// Reads through the main database's transaction, not the register's, so the running context must
// have its `sgbd` set.
QString CadastroSimples::NomeUsuario(const QVariant &codigo)
{
    Query q(ContextoSistema::atual().sgbd->TransFatura());
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    const QString nome = q.eof() ? QString() : q.field(0).asString();
    q.close();
    return nome;
}

// Does nothing unless `campo` is declared as a lookup field, the window has installed `consulta`
// and the table is open.
void CadastroSimples::BotaoConsulta(const QString &campo)
{
    QString tipo;
    for (const CampoTela &c : m_membro.campos)
        if (c.campo == campo && c.tipo == CampoTela::Tipo::Consulta)
            tipo = c.consulta;
    if (tipo.isEmpty() || !consulta || !Tabela.active())
        return;
    // Edit state is entered through the toolbar's actions, with an insert when the table is empty.
    // The state is tested again afterwards because the action may not have led to an edit.
    if (!Tabela.isEditing())
        Acoes.executa(Tabela.isEmpty() ? AcoesCadastro::Incluir : AcoesCadastro::Alterar);
    if (!Tabela.isEditing())
        return;
    // A cancelled lookup sets no value, but an edit begun above stays open.
    if (const std::optional<QVariant> chave = consulta(tipo))
        Tabela.fieldByName(campo).setValue(*chave);
}

// Here `consulta` must hold a SELECT whose first column is the code and second the name, as in
// fields of type Escolha; in lookup fields the same member holds a lookup kind instead.
std::vector<std::pair<QVariant, QString>> CadastroSimples::Opcoes(const CampoTela &campo) const
{
    std::vector<std::pair<QVariant, QString>> r;
    Query q(Tabela.transaction());
    q.setSql(campo.consulta);
    for (q.open(); !q.eof(); q.next())
        r.emplace_back(q.field(0).value(), q.field(1).asString());
    q.close();
    return r;
}

// Created on first use and owned by this object, so the reference lasts as long as the register
// does. The member must supply `criaListagem`.
ListagemCadastro &CadastroSimples::Listagem()
{
    if (!m_listagem)
        m_listagem = m_membro.criaListagem(Tabela.transaction());
    return *m_listagem;
}

// The listing object is reused between prints, so the row selection is made anew each time, before
// the document is prepared.
ReportDocument CadastroSimples::ImprimeListagem(bool somenteAtivos)
{
    // The registration makes the listing known to the rights editor; it does not stop it.
    VerificaAcesso(m_membro.programaListagem, 2, 7, m_membro.submenuListagem, QStringLiteral("T"));
    ListagemCadastro &l = Listagem();
    l.Seleciona(somenteAtivos);
    return l.prepara();
}

void CadastroSimples::Recusa(const QString &texto)
{
    Prompter::current().warning(texto);
    throw SilentAbort();
}

// Without a `sgbd` in the context the list is empty, and the usage check then has no database to
// look in.
std::vector<Database *> CadastroSimples::BancosDosCadastros()
{
    const TSGBD *sgbd = ContextoSistema::atual().sgbd;
    if (!sgbd)
        return {};
    return {&sgbd->Fatura(), &sgbd->Zelva(), sgbd->Financeiro()};
}

void CadastroSimples::RecusaSeEmUso(const Dataset &ds, const QString &tabela)
{
    // A row still being inserted is not stored yet, so no other row can depend on it.
    if (!ds.active() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return;
    // The callback hands over the current row's value for whichever column the count asks for, and
    // an invalid QVariant for a column `ds` lacks.
    const std::vector<UsoDoCadastro> usos =
        contaUsosDoCadastro(ds.transaction(), BancosDosCadastros(), tabela, [&ds](const QString &campo) {
            const Field *f = ds.findField(campo);
            return f ? f->value() : QVariant();
        });
    if (!usos.empty())
        Recusa(QStringLiteral("Impossível excluir: este registro está em uso em %1.").arg(textoUsosDoCadastro(usos)));
}

void CadastroSimples::ConfereExclusao()
{
    RecusaSeEmUso(Tabela, m_membro.tabela);
}

// An edit of a stored row is cancelled first, so the deletion starts from the row as stored. A row
// being inserted has nothing stored to delete, and cancelling it is enough.
void CadastroSimples::ExcluiDaGrade()
{
    if (!Tabela.active() || Tabela.isEmpty())
        return;
    if (Tabela.state() == Dataset::State::Insert) {
        Tabela.cancel();
        return;
    }
    if (Tabela.isEditing())
        Tabela.cancel();
    Acoes.executa(AcoesCadastro::Excluir);
}

// Table, key and column names are placed straight into the statement text and must come from the
// member definitions; the typed value and the key travel as parameters.
void CadastroSimples::RecusaSeRepetido(const Dataset &ds, const QString &tabela, const QString &chave,
                                       const std::vector<ColunaUnica> &unicas)
{
    for (const ColunaUnica &u : unicas) {
        const Field &f = ds.fieldByName(u.campo);
        // Blank values are not compared, so several rows may leave a unique column empty.
        if (f.isNull() || f.asString().trimmed().isEmpty())
            continue;
        Query q(ds.transaction());
        // A new row has no key yet: every stored row is another one.
        q.setSql(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE TRIM(%3) = :VALOR AND %1 IS DISTINCT FROM :CHAVE")
                     .arg(chave, tabela, u.campo));
        q.setParam(QStringLiteral("VALOR"), f.asString().trimmed());
        // The old key identifies the stored row even if the key field was edited: saving row 7
        // again skips row 7 itself and finds only others. For a new row the parameter is null, and
        // IS DISTINCT FROM, unlike <>, still yields true against every non-null key.
        q.setParam(QStringLiteral("CHAVE"),
                   ds.state() == Dataset::State::Insert ? QVariant() : ds.fieldByName(chave).oldValue());
        q.open();
        const bool repetido = !q.eof();
        q.close();
        if (repetido)
            Recusa(QStringLiteral("%1 \"%2\" já cadastrado em outro registro.").arg(u.rotulo, f.asString().trimmed()));
    }
}
