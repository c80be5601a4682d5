/*
 * Holds the rules of a user's own area: writing internal messages to one person or a department,
 * listing and printing sent and received mail, and editing the personal record. Mensagens is the
 * one dataset that writes messages; its hooks refuse changes to mail already read and reread the
 * list after a post or delete. MudaAba opens and closes the data of each page. The personal record
 * is the shared one from TAlteraSenha, so its edits are posted or cancelled here explicitly.
 * FormCreate has to run first, since it attaches the password check and opens Mensagens.
 */
#include "shell/TMudarDados.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "shell/RegrasSenha.h"
#include "shell/TAlteraSenha.h"
#include "shell/TImprimeEmail.h"
#include "shell/TLista_enviados.h"
#include "shell/TLista_recebidos.h"
#include "shell/TextoCarta.h"

#include <QDir>

#include <algorithm>

namespace {

const QString Normal = QStringLiteral("Normal");

Transaction &transacaoPrincipal(ContextoSistema &ctx)
{
    // Called for each dataset in the constructor's initialiser list, so a context without
    // connections makes construction fail at the first one.
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("O módulo de conexões não foi criado"));
    return ctx.sgbd->TransFatura();
}

// The text of an error that stopped one recipient's message.
QString textoDoErro(std::exception_ptr erro)
{
    // Rethrowing is the only way to reach the type inside an exception_ptr. Handlers are tried in
    // order, so the specific types stand before std::exception.
    try {
        std::rethrow_exception(erro);
    } catch (const DbError &e) {
        return e.message();
    } catch (const DataError &e) {
        return e.message();
    } catch (const SilentAbort &) {
        // A silent abort carries no text to show; EnviarClick then takes the text of the next
        // failure that has one.
        return {};
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

} // namespace

// The initialisers follow the declaration order of the members: Acoes works on Mensagens and must
// come after it.
TMudarDados::TMudarDados(ContextoSistema &ctx, QObject *parent)
    : QObject(parent),
      Mensagens(transacaoPrincipal(ctx), this),
      Recebidas(transacaoPrincipal(ctx), this),
      Enviadas(transacaoPrincipal(ctx), this),
      Usuarios(transacaoPrincipal(ctx), this),
      Depto(transacaoPrincipal(ctx), this),
      UsuariosDepto(transacaoPrincipal(ctx), this),
      Acessos(transacaoPrincipal(ctx), this),
      Acoes(Mensagens, this),
      m_ctx(ctx)
{
    Mensagens.setObjectName(QStringLiteral("Mensagens"));
    Mensagens.setTable(QStringLiteral("CARTA"), QStringLiteral("INDICE"));
    Mensagens.setSelectSql(QStringLiteral("SELECT * FROM CARTA\nWHERE DE = :CODIGO\nORDER BY DATA1\nDESC"));
    Mensagens.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_CARTA"));
    // Each message is its own transaction. In a group sending, a failure on the third recipient
    // leaves the first two sent.
    Mensagens.setCommitAfterPost(true);
    for (const char *c : {"DE", "PARA", "ASSUNTO"})
        Mensagens.addField(QLatin1String(c)).setRequired(true);
    Mensagens.fieldByName("PARA").setDisplayLabel(QStringLiteral("Para"));
    Mensagens.fieldByName("ASSUNTO").setDisplayLabel(QStringLiteral("Assunto"));
    Mensagens.beforeEdit.add(this, [this](Dataset &ds) { MensagensBeforeEdit(ds); });
    Mensagens.beforeDelete.add(this, [this](Dataset &ds) { MensagensBeforeDelete(ds); });
    Mensagens.beforePost.add(this, [this](Dataset &ds) { MensagensBeforePost(ds); });
    Mensagens.afterPost.add(this, [this](Dataset &ds) { MensagensAfterPost(ds); });
    Mensagens.afterDelete.add(this, [this](Dataset &ds) { MensagensAfterDelete(ds); });

    // All actions are granted because the limit here is not an access right but the read flag,
    // which the before hooks check.
    Acoes.setDireitos(AcoesCadastro::Direitos::todos());
    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.colunas = {QStringLiteral("USER1"), QStringLiteral("DATA1"), QStringLiteral("IP"), QStringLiteral("VERSAO"),
                     QStringLiteral("USER2"), QStringLiteral("DATA2"), QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
    // EnviarClick fills only PARA, ASSUNTO and MENSAGEM, so the required DE has to come from here.
    Acoes.depoisDeIncluir = [this](Dataset &ds) { ds.fieldByName("DE").setValue(usuario()); };

    const auto caixa = [](Dataset &ds, const char *nome, const QString &sql) {
        ds.setObjectName(QLatin1String(nome));
        ds.setSelectSql(sql);
        ds.setReadOnly(true);
    };
    // The two mailboxes differ in the join as well as the filter: A_NOME is the sender here and
    // the recipient in Enviadas, which is why its label below depends on the dataset.
    caixa(Recebidas, "Recebidas",
          QStringLiteral("SELECT Carta.INDICE, Carta.DE, Carta.PARA, Carta.ASSUNTO, Carta.MENSAGEM, Carta.DATA1, "
                         "Carta.LIDA, Usuarios.A_NOME\n"
                         "FROM CARTA Carta\n"
                         "LEFT JOIN USUARIOS Usuarios ON (Usuarios.CODIGO = Carta.DE)\n"
                         "WHERE Carta.PARA = :CODIGO\n"
                         "ORDER BY Carta.DATA1 DESC, Carta.INDICE DESC"));
    caixa(Enviadas, "Enviadas",
          QStringLiteral("SELECT Carta.INDICE, Carta.DE, Carta.PARA, Carta.ASSUNTO, Carta.MENSAGEM, Carta.DATA1, "
                         "Carta.LIDA, Usuarios.A_NOME\n"
                         "FROM CARTA Carta\n"
                         "LEFT JOIN USUARIOS Usuarios ON (Usuarios.CODIGO = Carta.PARA)\n"
                         "WHERE Carta.DE = :CODIGO\n"
                         "ORDER BY Carta.DATA1 DESC, Carta.INDICE DESC"));
    for (Dataset *ds : {&Recebidas, &Enviadas}) {
        ds->addField(QStringLiteral("A_NOME")).setDisplayLabel(ds == &Recebidas ? QStringLiteral("De") : QStringLiteral("Para"));
        ds->addField(QStringLiteral("ASSUNTO")).setDisplayLabel(QStringLiteral("Assunto"));
        ds->addField(QStringLiteral("DATA1")).setDisplayLabel(QStringLiteral("Data"));
        ds->fieldByName("DATA1").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
    // A null ATIVO counts as active, so only users marked 'N' are left out; a plain ATIVO <> 'N'
    // would drop the nulls too.
    caixa(Usuarios, "Usuarios",
          QStringLiteral("SELECT CODIGO, A_NOME FROM USUARIOS\n"
                         "WHERE (ATIVO IS NULL OR ATIVO <> 'N')\n"
                         "ORDER BY A_NOME"));
    caixa(Depto, "Depto", QStringLiteral("SELECT DEPTO, NOME\nFROM DEPTO\nORDER BY NOME"));
    caixa(UsuariosDepto, "UsuariosDepto",
          QStringLiteral("SELECT CODIGO, A_NOME, EMAIL FROM USUARIOS\n"
                         "WHERE DEPTO = :DEPTO AND (ATIVO IS NULL OR ATIVO <> 'N')\n"
                         "ORDER BY A_NOME"));
    UsuariosDepto.addField(QStringLiteral("CODIGO")).setDisplayLabel(QStringLiteral("Código"));
    UsuariosDepto.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Nome"));
    UsuariosDepto.addField(QStringLiteral("EMAIL")).setDisplayLabel(QStringLiteral("E-mail"));
    // The link supplies :DEPTO from the current row of Depto, so moving that row changes the list
    // of users.
    UsuariosDepto.setMaster(&Depto);
    caixa(Acessos, "Acessos",
          QStringLiteral("select * from AcessosC\n"
                         "WHERE OPERADOR = :CODIGO\n"
                         "ORDER BY PROGRAMA"));
    const char *const rotulos[][2] = {
        {"PROGRAMA", "Modulo"}, {"INCLUIR", "Incluir"}, {"ALTERAR", "Alterar"}, {"EXCLUIR", "Excluir"}};
    for (const auto &r : rotulos)
        Acessos.addField(QLatin1String(r[0])).setDisplayLabel(QString::fromUtf8(r[1]));
}

TMudarDados::~TMudarDados() = default;

int TMudarDados::usuario() const
{
    return m_ctx.dados ? m_ctx.dados->VendedorCODIGO() : m_ctx.UsuarioEmUso.toInt();
}

Dataset &TMudarDados::Vendedor()
{
    return TAlteraSenha::RegistroUsuario(m_ctx);
}

QString TMudarDados::campoUsuario(const char *campo)
{
    return Vendedor().fieldByName(QLatin1String(campo)).asString();
}

QString TMudarDados::ChaveAnexos() const
{
    return ChaveAnexosCarta(Mensagens);
}

QString TMudarDados::NomeUsuario()
{
    return campoUsuario("A_NOME");
}

QString TMudarDados::NascimentoUsuario()
{
    const QDate nascimento = Vendedor().fieldByName("NASCIMENTO").asDate();
    // A missing birth date gives an empty text.
    return nascimento.isValid() ? nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TMudarDados::EmailUsuario()
{
    return campoUsuario("EMAIL");
}

// ---------------------------------------------------------------- opening

void TMudarDados::FormCreate()
{
    // The hook sits on the user's record itself, so it also checks posts that start outside this
    // class.
    Vendedor().beforePost.add(this, [this](Dataset &ds) { VendedorBeforePost(ds); });
    Usuarios.open();
    Mensagens.setParam(QStringLiteral("CODIGO"), usuario());
    Mensagens.open();
    Ate = QDate::currentDate();
    // Both ends are dates: opened on 31 March, the period starts on 1 March.
    De = Ate.addDays(-30);
}

void TMudarDados::FormActivate()
{
    Usuarios.close();
    Usuarios.open();
    Acessos.close();
    Acessos.setParam(QStringLiteral("CODIGO"), usuario());
    Acessos.open();
    // The list is reopened only when another user has logged in, and not while a message is being
    // written, since closing would lose the draft.
    if (Mensagens.paramByName(QStringLiteral("CODIGO")).value().toInt() != usuario() && !Mensagens.isEditing()) {
        Mensagens.close();
        Mensagens.setParam(QStringLiteral("CODIGO"), usuario());
        Mensagens.open();
    }
    MudaAba(Aba::Redigir);
}

void TMudarDados::MudaAba(Aba aba)
{
    // The detail closes before its master, the reverse of the opening order further down.
    if (m_aba == Aba::Grupo && aba != Aba::Grupo) {
        UsuariosDepto.close();
        Depto.close();
    }
    m_aba = aba;
    switch (aba) {
    case Aba::Entrada:
    case Aba::Enviados: {
        Dataset &ds = aba == Aba::Entrada ? Recebidas : Enviadas;
        // Closed and opened on each visit, so mail that arrived since the last one appears. The
        // group page, by contrast, keeps datasets that are already open.
        ds.close();
        ds.setParam(QStringLiteral("CODIGO"), usuario());
        ds.open();
        break;
    }
    case Aba::Grupo:
        if (!Depto.active())
            Depto.open();
        if (!UsuariosDepto.active())
            UsuariosDepto.open();
        break;
    default:
        break;
    }
    emit mudou();
}

// ---------------------------------------------------------------- one recipient

bool TMudarDados::lidaNoBanco(Dataset &ds)
{
    // A flag already seen as read settles the matter without a query.
    if (ds.fieldByName("LIDA").asString() == u"S")
        return true;
    const QVariant indice = ds.fieldByName("INDICE").value();
    // A row still being inserted has no stored message that anyone could have read.
    if (!indice.isValid() || ds.state() == Dataset::State::Insert)
        return false;
    // The recipient may have read it since this list was read.
    Query q(ds.transaction());
    q.setSql(QStringLiteral("SELECT LIDA FROM CARTA WHERE INDICE = :INDICE"));
    q.setParam(QStringLiteral("INDICE"), indice);
    q.open();
    // A row that is gone gives eof and counts as unread.
    const bool lida = !q.eof() && q.fieldByName("LIDA").asString() == u"S";
    q.close();
    return lida;
}

void TMudarDados::recusaLida(Dataset &ds)
{
    // Shared by the edit, delete and post hooks: an unread message passes without a word, a read
    // one ends in the refusal.
    if (!lidaNoBanco(ds))
        return;
    recusa(Prompter::Kind::Error, MensagemLida);
}

void TMudarDados::MensagensBeforeEdit(Dataset &ds)
{
    recusaLida(ds);
}

void TMudarDados::MensagensBeforeDelete(Dataset &ds)
{
    recusaLida(ds);
}

void TMudarDados::MensagensBeforePost(Dataset &ds)
{
    // Checked again although the edit was allowed, because the recipient may open the message
    // while its sender is still typing. New rows skip the check.
    if (ds.state() == Dataset::State::Edit)
        recusaLida(ds);
}

void TMudarDados::reabreNaPosicao(Dataset &ds)
{
    const int posicao = ds.recNo();
    ds.close();
    ds.open();
    // The position is limited to the new count: after deleting row 4 of 4 the cursor goes to
    // min(4, 3) = 3. From row 1 no move is needed.
    if (posicao > 1 && !ds.isEmpty())
        ds.setRecNo(std::min(posicao, ds.recordCount()));
}

void TMudarDados::MensagensAfterPost(Dataset &ds)
{
    // The list is newest first: a message just sent is not where the new row was appended,
    // so the cursor follows its key (the one the insert trigger gave).
    const QVariant indice = ds.postedValue(QStringLiteral("INDICE"));
    // The key is taken before this call because the reopening replaces the row just posted. The
    // position set here remains the fallback when no key is known.
    reabreNaPosicao(ds);
    if (indice.isValid() && !ds.isEmpty())
        ds.locate(QStringLiteral("INDICE"), indice);
}

void TMudarDados::MensagensAfterDelete(Dataset &ds)
{
    reabreNaPosicao(ds);
}

void TMudarDados::ExcluirMensagemClick()
{
    // The shortcut obeys the same rule as the button of Acoes; the read check follows in
    // MensagensBeforeDelete.
    if (!Acoes.habilitada(AcoesCadastro::Excluir))
        return;
    Mensagens.remove();
}

// ---------------------------------------------------------------- group

void TMudarDados::DeptoClick(int depto)
{
    // Depto must be open before it can be searched, and it is the master that gives UsuariosDepto
    // its :DEPTO.
    if (!Depto.active())
        Depto.open();
    Depto.locate(QStringLiteral("DEPTO"), depto);
    if (!UsuariosDepto.active())
        UsuariosDepto.open();
    emit mudou();
}

void TMudarDados::LimparClick()
{
    AssuntoGrupo.clear();
    TextoGrupo.clear();
    emit mudou();
}

TMudarDados::Envio TMudarDados::EnviarClick(const QList<int> &selecionados)
{
    // The group's rows go through the same dataset: a message being written would be posted
    // or dropped under them.
    if (Mensagens.isEditing()) {
        Prompter::current().error(MensagemEmEdicao);
        throw SilentAbort();
    }
    // The recipients are copied out before the first message is posted, so the loop below does not
    // depend on the state of the user list. With the dataset closed the list stays empty and the
    // final warning is shown.
    QList<std::pair<int, QString>> destinatarios;
    if (UsuariosDepto.active()) {
        const Field &codigo = UsuariosDepto.fieldByName("CODIGO");
        const Field &nome = UsuariosDepto.fieldByName("A_NOME");
        const int n = UsuariosDepto.recordCount();
        for (int i = 0; i < n; ++i) {
            // With 0 or 1 codes selected all users of the department are taken; with codes 7 and 9
            // selected only those two are.
            const int c = UsuariosDepto.valueAt(i, codigo).toInt();
            // A plain click selects one row: the message then goes to the whole department.
            if (selecionados.size() < 2 || selecionados.contains(c))
                destinatarios.append({c, UsuariosDepto.valueAt(i, nome).toString()});
        }
    }

    const int remetente = usuario();
    // The body is followed by a line of 80 dashes and the signature, separated by carriage
    // returns. It is built once, so every recipient gets the same text.
    const QString texto = TextoGrupo + u'\r' + QString(80, u'-') + u'\r' + AssinaturaGrupo;
    Envio envio;
    QString primeiroErro;
    for (const auto &[codigo, nome] : destinatarios) {
        // Users without a usable code and the sender are passed over and count neither as sent nor
        // as failed.
        if (codigo <= 0 || codigo == remetente)
            continue;
        try {
            Mensagens.append();
            Mensagens.fieldByName("PARA").setValue(codigo);
            // An empty subject is written as null, the value a required field is meant to refuse,
            // rather than as an empty text.
            Mensagens.fieldByName("ASSUNTO").setValue(AssuntoGrupo.isEmpty() ? QVariant() : QVariant(AssuntoGrupo));
            Mensagens.fieldByName("MENSAGEM").setValue(texto);
            Mensagens.post();
            ++envio.enviadas;
        } catch (...) {
            // A failed post can leave the new row open, and the next append needs the dataset out
            // of edit mode.
            if (Mensagens.isEditing())
                Mensagens.cancel();
            envio.falhas << nome;
            // Only the first text is kept, as one cause often repeats for each recipient; the
            // names are all listed.
            if (primeiroErro.isEmpty())
                primeiroErro = textoDoErro(std::current_exception());
        }
    }

    Prompter &p = Prompter::current();
    // Three outcomes: all sent; nothing to send, as when the sender is alone in the department; or
    // some failed. With 5 users including the sender and one failure, the last branch reports 3
    // sent and 1 not sent.
    if (envio.falhas.isEmpty() && envio.enviadas > 0) {
        p.information(QStringLiteral("Mensagens Enviadas com Sucesso!"));
    } else if (envio.falhas.isEmpty()) {
        p.warning(QStringLiteral("Nenhuma mensagem enviada: o grupo não tem outros usuários."));
    } else {
        QString aviso = QStringLiteral("Mensagens Enviadas: %1\rNão Enviadas: %2 (%3)")
                            .arg(envio.enviadas)
                            .arg(envio.falhas.size())
                            .arg(envio.falhas.join(QStringLiteral(", ")));
        if (!primeiroErro.isEmpty())
            aviso += u'\r' + primeiroErro;
        p.warning(aviso);
    }
    emit mudou();
    return envio;
}

// ---------------------------------------------------------------- printouts

void TMudarDados::ImprimeMensagemClick(bool direto)
{
    Dataset &lista = m_aba == Aba::Enviados ? Enviadas : Recebidas;
    if (!ImprimirVisivel() || !lista.active() || lista.isEmpty())
        return;
    // The report is built at the first print and reused, so the message number has to be set again
    // on each call, before it is shown.
    if (!m_imprimeEmail)
        m_imprimeEmail = std::make_unique<TImprimeEmail>(transacaoPrincipal(m_ctx), m_ctx.dados);
    m_imprimeEmail->setINDICE(lista.fieldByName("INDICE").asInteger());
    if (MostraRelatorio)
        MostraRelatorio(*m_imprimeEmail, direto);
}

void TMudarDados::ImprimeListaClick()
{
    ListaCartas *lista = nullptr;
    // Each mailbox has its own report, also kept between prints. Pages without a mailbox have no
    // list and leave at the end of this chain.
    if (m_aba == Aba::Entrada) {
        if (!m_listaRecebidos)
            m_listaRecebidos = std::make_unique<TLista_recebidos>(transacaoPrincipal(m_ctx), m_ctx.dados);
        lista = m_listaRecebidos.get();
    } else if (m_aba == Aba::Enviados) {
        if (!m_listaEnviados)
            m_listaEnviados = std::make_unique<TLista_enviados>(transacaoPrincipal(m_ctx), m_ctx.dados);
        lista = m_listaEnviados.get();
    } else {
        return;
    }
    // User and period are passed on every print, because the kept report would otherwise repeat
    // the previous ones.
    lista->setParametros(usuario(), De, Ate);
    if (MostraRelatorio)
        MostraRelatorio(*lista, false);
}

// ---------------------------------------------------------------- personal data

QStringList TMudarDados::Peles() const
{
    QStringList peles{Normal};
    const QDir pasta(QDir(m_ctx.pastaPrograma).filePath(QStringLiteral("skins")));
    // Names keep their extension and sort without regard to case: b.skn and A.skn give Normal,
    // A.skn, b.skn. A missing folder gives Normal alone.
    peles << pasta.entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return peles;
}

void TMudarDados::PeleClick(const QString &pele)
{
    Dataset &v = Vendedor();
    if (pele != Normal) {
        if (!v.isEditing())
            v.edit();
        v.fieldByName("SKIN").setAsString(pele);
    }
    // The post saves the whole record, so other pending changes go with it and the password check
    // applies here too.
    if (v.isEditing())
        v.post();
}

void TMudarDados::OkClick()
{
    Dataset &v = Vendedor();
    // If the password check stops the post, its exception leaves before fechar is emitted and the
    // form stays open with the entry.
    if (v.isEditing())
        v.post();
    emit fechar();
}

void TMudarDados::CancelaClick()
{
    Dataset &v = Vendedor();
    if (v.isEditing())
        v.cancel();
    emit fechar();
}

void TMudarDados::FormClose()
{
    Dataset &v = Vendedor();
    // Covers a form closed by other means than its buttons. The record is shared, so an edit left
    // open would still be pending for its next user.
    if (v.isEditing())
        v.cancel();
}

void TMudarDados::VendedorBeforePost(Dataset &ds)
{
    const Field &senha = ds.fieldByName("SENHA");
    const QString antiga = senha.oldValue().toString();
    const QString nova = senha.asString();
    // Posts that leave the password as it was pass unchecked, so an old password that breaks the
    // current rules does not block a change of, say, the skin.
    if (ds.state() != Dataset::State::Edit || nova == antiga)
        return;
    const QString falha = RegrasSenha(nova, antiga);
    if (falha.isEmpty())
        return;
    // The user sees the broken rule here; the silent abort then stops the post without a second
    // message.
    Prompter::current().warning(falha);
    throw SilentAbort();
}

void TMudarDados::EnviarAcessosClick()
{
    if (EmailUsuario().trimmed().isEmpty()) {
        Prompter::current().error(QStringLiteral("Usuário não possue email cadastrado"));
        throw SilentAbort();
    }
}
