#include "stockreports/TFiltroDataPedido.h"

#include "stockreports/TRelPedidos.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"

TFiltroDataPedido::TFiltroDataPedido(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    FormCreate();
}

TFiltroDataPedido::TFiltroDataPedido(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroDataPedido::~TFiltroDataPedido() = default;

void TFiltroDataPedido::FormCreate()
{
    Caption = Titulo;
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    w_TodosEstoquesVisivel = false;
    Acesso = [](const QString &direito) { return VerificaAcesso(direito, 0, 0, 0, QStringLiteral("P")); };
    // The report is made on the first call, not here. If another function is put in its place,
    // m_relatorio stays empty.
    Relatorio = [this]() -> TRelPedidos & {
        if (!m_relatorio)
            m_relatorio = std::make_unique<TRelPedidos>(dados().sgbd().TransZelva(), &dados());
        return *m_relatorio;
    };
}

void TFiltroDataPedido::FormShow()
{
    // With no Acesso function set the group stays hidden.
    GrupoUnidadeEstoqueVisivel = Acesso && Acesso(DireitoEstoques);
    emit alterado();
}

void TFiltroDataPedido::leUsuarios()
{
    m_usuarios.clear();
    Query q(dados().sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT CODIGO, A_NOME\nFROM USUARIOS\nORDER BY A_NOME\nASC"));
    for (q.open(); !q.eof(); q.next())
        m_usuarios.push_back({q.fieldByName("CODIGO").value(), q.fieldByName("A_NOME").asString()});
    q.close();
}

// The key may be typed text or a value from the database, so both sides are compared as whole
// numbers: "007" finds user 7. Empty text, text that is no number and an unknown code give -1.
int TFiltroDataPedido::indiceUsuario() const
{
    bool ok = false;
    const int codigo = w_Usuario.toString().trimmed().toInt(&ok);
    if (!ok)
        return -1;
    for (size_t i = 0; i < m_usuarios.size(); ++i)
        if (m_usuarios[i].chave.toInt() == codigo)
            return int(i);
    return -1;
}

void TFiltroDataPedido::TodosUsuariosClick(bool marcado)
{
    TodosUsuarios = marcado;
    // The code already typed is kept, so unticking later reads the list again and finds the same
    // user in it.
    if (marcado)
        m_usuarios.clear();
    else
        leUsuarios();
    emit alterado();
}

void TFiltroDataPedido::edUsuarioExit(const QString &texto)
{
    edUsuario = texto;
    w_Usuario = texto.trimmed();
    emit alterado();
}

void TFiltroDataPedido::w_UsuarioClick(int indice)
{
    // An index outside the list, such as the -1 of an empty pick, changes nothing.
    if (indice < 0 || indice >= int(m_usuarios.size()))
        return;
    w_Usuario = m_usuarios[indice].chave;
    edUsuario = w_Usuario.toString();
    emit alterado();
}

QString TFiltroDataPedido::NomeUsuario() const
{
    const int i = indiceUsuario();
    return i >= 0 ? m_usuarios[i].nome : QString();
}

// Returning null means there is no report to put out; the message and the request for focus have
// then been sent. A whole number that matches no user still passes, with an empty name.
Report *TFiltroDataPedido::PreparaRelatorio(int Tag, OpcoesSaida &)
{
    Q_UNUSED(Tag);
    TRelPedidos::Pedido p;
    if (!TodosUsuarios) {
        // the code goes into the report's user line: only a whole number passes
        bool ok = false;
        const int codigo = edUsuario.trimmed().toInt(&ok);
        if (!ok) {
            Prompter::current().information(QStringLiteral("Favor selecionar um usuário"));
            emit focoPedido(QStringLiteral("edUsuario"));
            return nullptr;
        }
        p.usuario = codigo;
        p.nomeUsuario = NomeUsuario();
    }
    const FaixaFiltro &custos = *faixa(FaixaFiltro::Tipo::Custos);
    // The flag picks the end of the range: true for the first cost centre, false for the last.
    p.custo1 = InteiroFaixa(custos, true);
    p.custo2 = InteiroFaixa(custos, false);
    p.data1 = w_Data1;
    p.data2 = w_Data2;
    p.estoque = EstoqueEscolhido();
    TRelPedidos &rel = Relatorio();
    rel.Prepara(p);
    return &rel;
}
