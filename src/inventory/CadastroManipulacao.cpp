#include "inventory/CadastroManipulacao.h"

#include "base/Prompter.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/VerificaAcesso.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QRegularExpression>

CadastroManipulacao::CadastroManipulacao(TDados &dados, Dataset &principal, std::vector<Dataset *> linhas,
                                         const QString &tabela, const QString &programa, const QString &rotuloCodigo,
                                         QObject *parent)
    : Documento(principal, std::move(linhas), {tabela, QStringLiteral("INDICE"), QStringLiteral("GEN_") + tabela}, parent),
      Programa(programa), RotuloCodigo(rotuloCodigo), Acoes(principal, this), m_dados(dados), m_principal(principal)
{
    // Esc with no grid in the focus cancels the main record alone, which stays shown.
    politica.cancela = Politica::Cancela::Cabecalho;
    politica.destino = Politica::Destino::Fica;
    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.setVisivel(AcoesCadastro::BuscaNome, false);
    Acoes.setVisivel(AcoesCadastro::Auditoria, false);
    ligaAcoes(Acoes);
    // The buttons walk the list's rows, in the order its titles chose, not the keys.
    Acoes.navegacao = nullptr;
}

void CadastroManipulacao::abre(qint64 indice)
{
    if (!m_principal.active())
        AbreLista();
    if (indice > 0)
        m_principal.locate(QStringLiteral("INDICE"), QVariant(indice));
}

void CadastroManipulacao::Ativa()
{
    Acoes.setDireitos(DireitosDoPrograma(Programa));
}

void CadastroManipulacao::AbreLista()
{
    m_principal.close();
    QString sql = SelectLista();
    if (!m_ordem.isEmpty())
        sql += QStringLiteral("\nORDER BY ") + m_ordem + (m_descendente ? QStringLiteral(" DESC") : QString());
    m_principal.setSelectSql(sql);
    m_principal.open();
    AbreDetalhes();
}

void CadastroManipulacao::IrParaCodigo()
{
    if (editando())
        return;
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), RotuloCodigo, texto))
        return;
    IrParaCodigo(texto);
}

bool CadastroManipulacao::IrParaCodigo(const QString &texto)
{
    bool ok = false;
    const qint64 codigo = TiraCaracteresEspeciais(texto.trimmed()).toLongLong(&ok);
    if (!ok || !m_principal.active())
        return false;
    return m_principal.locate(QStringLiteral("INDICE"), QVariant(codigo));
}

void CadastroManipulacao::Cancela(Dataset *grade)
{
    Dataset &alvo = grade ? *grade : m_principal;
    if (alvo.isEditing())
        alvo.cancel();
}

void CadastroManipulacao::Gravar()
{
    if (!m_principal.isEditing())
        return;
    const bool inclusao = m_principal.state() == Dataset::State::Insert;
    const QVariant chave = m_principal.fieldByName("INDICE").value();
    // The record and what its insert generates are written together or not at all; a refusal
    // before the write leaves the record in edit with what was typed.
    bool escrito = false;
    try {
        UnidadeDeTrabalho unidade(m_principal.transaction());
        m_principal.post();
        escrito = true;
        const QVariant gravada = inclusao ? m_principal.postedValue(QStringLiteral("INDICE")) : chave;
        AbreLista();
        if (inclusao) {
            // The key the database gave, not the last row: another workstation may have added one.
            if (!m_principal.locate(QStringLiteral("INDICE"), gravada))
                m_principal.last();
            DepoisDeIncluir();
        } else {
            m_principal.locate(QStringLiteral("INDICE"), gravada);
        }
        unidade.confirma();
    } catch (...) {
        // Rolled back: the list must not show what was undone.
        if (escrito) {
            AbreLista();
            if (!inclusao)
                m_principal.locate(QStringLiteral("INDICE"), chave);
        }
        throw;
    }
}

ReportDocument CadastroManipulacao::Imprime()
{
    VerificaAcesso(ProgramaListagem, 0, 0, 0, QStringLiteral("T"));
    return Listagem();
}

void CadastroManipulacao::OrdenaPor(const QString &campo)
{
    // Only a column's name reaches the statement.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!nome.match(campo).hasMatch() || m_principal.isEditing())
        return;
    m_descendente = campo == m_ordem ? !m_descendente : false;
    m_ordem = campo;
    const QVariant atual = m_principal.active() && !m_principal.isEmpty()
                               ? m_principal.fieldByName("INDICE").value()
                               : QVariant();
    AbreLista();
    if (atual.isValid())
        m_principal.locate(QStringLiteral("INDICE"), atual);
}
