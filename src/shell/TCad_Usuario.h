#pragma once

#include "data/Dataset.h"
#include "shell/RegrasSenha.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ContextoSistema;
class ConsultaCep;
class TEmail;

// The users register "Cadastro de Usuários": one USUARIOS row of the main database per person
// who may log in, with the password rules, the stocks the user may not use, the business
// units he may use, his errors, his login history, his parameters (USUARIOCONFIG), the three
// e-mails to a user of the list, his professional record, his fingerprints and the address
// from the postal code.
//
// The password never travels with the record: the box (setSenha) is checked against the rules
// before the post and written afterwards by a statement of its own, bound as a value, to the
// key the insert trigger gave the row (never to "the newest user", which may be another
// workstation's). A password longer than the column is refused with the rules, so no user is
// left without one.
//
// Created once by the main menu and kept: FormCreate() once, FormActivate() at every showing.
// The logic is spread over files named after the class, one concern each: TCad_Usuario.cpp
// (record, rights, password, delete, field checks), TCad_UsuarioListas.cpp (the lists of the
// tabs), TCad_UsuarioParametros.cpp (the parameter tab and its catalogue),
// TCad_UsuarioEmails.cpp, TCad_UsuarioProfissional.cpp, TCad_UsuarioDigital.cpp and
// TCad_UsuarioEndereco.cpp.
//
//   TCad_Usuario usuarios(ctx);
//   usuarios.FormCreate();
//   usuarios.Acoes.executa(AcoesCadastro::Incluir);
//   usuarios.setSenha("abcdefg1");
//   usuarios.Acoes.executa(AcoesCadastro::Salvar);
class TCad_Usuario : public QObject {
    Q_OBJECT
public:
    enum class Aba { Cadastro, OutrosDados, Parametros, Listagem, Documentos };

    explicit TCad_Usuario(ContextoSistema &ctx, QObject *parent = nullptr);
    ContextoSistema &contexto() const { return m_ctx; }
    ~TCad_Usuario() override;

    static QString Caption() { return QStringLiteral("Cadastro de Usuários"); }
    static QString Programa() { return QStringLiteral("Usuários"); }
    // The home page a new user starts with.
    static QString PaginaInicialPadrao() { return QStringLiteral("http://intranet/"); }

    // --- datasets (main database)
    Dataset Usuario;
    Dataset AcessoEstoque;
    Dataset AcessoUnidade;
    Dataset LogUsuario;
    Dataset Erros;
    Dataset Parametros;
    Dataset Digitais;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;

    // --- window state
    bool MudouSenha = false;
    QString xestado;
    QString LeitorBiometrico;
    bool ProducaoPorUnidade = false;

    // --- opening and rights
    void FormCreate();
    // Rights read again (user 1 has all); the department list reloaded.
    void FormActivate();
    void MudaAba(Aba aba);
    Aba aba() const { return m_aba; }
    int codigoAtual() const;
    // The code of the logged user.
    int usuarioLogado() const;

    // --- password box and meter
    QString senha() const { return m_senha; }
    // Every change of the box: a new password to check and write.
    void setSenha(const QString &texto);
    ForcaDaSenha forca() const { return ForcaSenha(m_senha); }
    bool senhaHabilitada() const { return Usuario.isEditing(); }

    // --- record events
    void UsuarioNovo(Dataset &ds);
    void UsuarioBeforeEdit(Dataset &ds);
    void UsuarioBeforePost(Dataset &ds);
    void UsuarioAfterPost(Dataset &ds);
    // The delete refusals, in their order, before the delete question.
    void UsuarioAntesDeExcluir();
    void UsuarioExcluir();
    // "Deseja Cancelar Atualização?"; Yes drops the changes.
    void UsuarioCancelar();
    void CPFValidate(Field &f);
    void NascimentoValidate(Field &f);
    void MedicoValidate(Field &f);
    // Leaving the tax-number box with a number that fails the check digits.
    bool CPFSaida(const QString &texto);

    // --- go to code, search by name
    bool LocalizaUsuario(const QString &codigo);
    void BuscaCodigoExecute();
    void BuscaNomeExecute();
    // The lookup dialog of a kind ("Usuário", "Medicos", "UnidadeNegocio"); the window sets it.
    std::function<std::optional<QVariant>(const QString &tipo)> escolhe;
    // F1 or a letter key in the professional box.
    void MedicoBusca();
    // The ellipsis of a unit column.
    void UnidadeBusca();

    // --- lists (TCad_UsuarioListas.cpp)
    void AbreListasOutrosDados();
    void FechaListasOutrosDados();
    // The central user list of the listing tab, its department filter and order.
    Dataset &ListaUsuarios();
    Dataset &Departamentos();
    void FiltraDepartamento(int depto);
    void CancelaFiltro();
    bool filtroAtivo() const { return m_filtroDepto.has_value(); }
    void OrdenaLista(const QString &coluna);
    // A double click on the list: that user on the "Cadastro" tab.
    void ListaEscolhida();
    // The errors of the user chosen in the list, reopened when the list moves.
    void AbreErros();
    void IncluirErro();
    void ExcluirErro();
    void SalvarErro();
    bool podeIncluirErro() const;
    bool podeExcluirErro() const;
    bool podeSalvarErro() const { return Erros.isEditing(); }

    // --- parameters (TCad_UsuarioParametros.cpp)
    void AbreParametros();
    void IncParametro(const QString &w_Descricao, const QString &w_Parametro, const QString &w_Valor,
                      const QString &w_grupo);
    void RecuperarParametrosClick();
    // "Todos" and the distinct groups of the user's parameters.
    QStringList GruposParametros() const { return m_grupos; }
    void GrupoClick(const QString &grupo);
    QString CaptionParametros() const;
    bool colunaGrupoVisivel() const { return m_grupo.isEmpty(); }
    void OrdenaParametros(const QString &coluna);

    // --- e-mails (TCad_UsuarioEmails.cpp), to the user chosen in the list
    void BemVindoClick();
    void AcessosClick();
    void AdvertenciaClick();
    // The lines that close every message.
    static QStringList BlocoSuporte();
    // Where the messages go; created on first use.
    TEmail &email();

    // --- professional record (TCad_UsuarioProfissional.cpp)
    static QString TipoConselho(const QString &funcao);
    void GerarCadastroProfissionalClick();

    // --- fingerprints (TCad_UsuarioDigital.cpp)
    void CadastrarDigitalClick();
    // "Cadastrar Digital" drawn in red.
    bool digitalPendente() const;
    bool temDigital();
    // Scroll Lock.
    void BuscaPorDigital();

    // --- address (TCad_UsuarioEndereco.cpp)
    // A typed postal code fills the address from the postal-code database; a code it does not
    // know is asked of the outside service aside (ConsultaCep), so the user keeps typing and
    // saves whatever it answers. `consultaCepTerminada` follows each answer.
    void CEPValidate(Field &f);
    bool ConsultandoCep() const;
    // The outside postal-code service (without the "/ws/..." path): the installation's.
    QString EnderecoServicoCEP;
    void MapaClick();
    void EnviarEmailClick();
    void PesquisarCEPClick();
    void CarregaFoto(const QString &arquivo);
    // The user as a small JSON text (double click on the top bar).
    QString UsuarioJson() const;

signals:
    void mudou();
    void mostraCadastro();
    void consultaCepTerminada();

private:
    Transaction &transacao() const;
    void criaListas();
    void criaParametros();
    void reabre(Dataset &ds);
    void aplicaDireitos();
    bool enderecoDaBase(const QString &cep, bool novo);
    ConsultaCep *m_cep = nullptr;
    void abreParametrosOnde(const QString &condicao, const QVariantMap &valores = {});
    void reconstroiGrupos();
    void enviaEmail(const QString &assunto, const QStringList &linhas, const QString &concluido);
    QStringList saudacao(Dataset &destino) const;
    void aplicaFiltroLista();

    ContextoSistema &m_ctx;
    Aba m_aba = Aba::Cadastro;
    QString m_senha;
    std::optional<int> m_filtroDepto;
    QString m_ordemLista = QStringLiteral("A_NOME");
    bool m_ordemDesc = false;
    QString m_grupo;
    QStringList m_grupos;
    QString m_ordemParametros = QStringLiteral("PARAMETRO");
    bool m_parametrosDesc = false;
    std::unique_ptr<TEmail> m_email;
};
