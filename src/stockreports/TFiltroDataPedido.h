#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <functional>
#include <memory>
#include <vector>

class TRelPedidos;

// The filter of the request listing (TRelPedidos): the period, the cost-centre range, the
// stock (shown only to users with the right "Imprimir todos os Inventários"; the others always
// list this copy's stock) and " Usuário que Fez o Pedido ": a user code, a pick of the main
// database's users and "Todos". One instance for the run; choices stay between showings except
// the ranges and the stock, which each activation presets.
//
//   TFiltroDataPedido f(dados, &tabFiltroZelva);
//   f.FormShow();
//   f.FormActivate();
//   f.TodosUsuariosClick(false);
//   f.edUsuarioExit("7");
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroDataPedido : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Relatório...");
    static inline const QString DireitoEstoques = QStringLiteral("Imprimir todos os Inventários");

    TFiltroDataPedido(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataPedido(QObject *parent = nullptr);
    ~TFiltroDataPedido() override;

    // Whether the logged user holds an action right (registered when new); VerificaAcesso at
    // menu position 0, 0, 0, kind "P" unless a test replaces it.
    std::function<bool(const QString &direito)> Acesso;
    // Shows the stock group only to users holding DireitoEstoques.
    void FormShow();

    // ---- " Usuário que Fez o Pedido "
    bool TodosUsuarios = true;
    QString edUsuario;
    QVariant w_Usuario;
    const std::vector<ItemLookup> &itensUsuario() const { return m_usuarios; }
    int indiceUsuario() const;
    bool usuarioHabilitado() const { return !TodosUsuarios; }
    // Ticking "Todos" closes the list and disables the code and the pick; unticking opens it.
    void TodosUsuariosClick(bool marcado);
    // Leaving the code edit: the pick takes the text typed as its key.
    void edUsuarioExit(const QString &texto);
    // Choosing in the pick: its key goes into the code edit.
    void w_UsuarioClick(int indice);
    // The name the pick shows; empty when no user has the code.
    QString NomeUsuario() const;

    // The request list of the run; one of the dialog's own, made on first use, unless the
    // program hands it the shared one.
    std::function<TRelPedidos &()> Relatorio;
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void FormCreate();
    void leUsuarios();

    std::vector<ItemLookup> m_usuarios;
    std::unique_ptr<TRelPedidos> m_relatorio;
};
